// The exit routine, saving, and the error recovery.
#include <gtest/gtest.h>

#include "shell/shell.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::small_league_file;
using fairwick::testing::TestApp;

// Drives the exit routine, the save and the recovery from errors with scripted keys, files held in
// memory and a count of elapsed seconds, then looks at the rows, colours, files and next Step.
// run_program starts at the title and run_from at a given Step; both return true when the keys run
// out while the program still wants one, and false when the program has ended by itself. Keys
// added after hold() count as pressed only once a message shows. A script therefore has to get
// past the title and any notice before its menu keys.
const std::vector<std::string> exit_rows = {
    "",
    "                                EXIT ROUTINE",
    "",
    "",
    "                  IF CHANGES IN PLAYER DATA HAVE BEEN MADE",
    "           BE SURE TO SAVE CURRENT DATA BEFORE EXITING THE PROGRAM",
    "",
    "                               DO YOU WANT TO ?",
    "",
    "                          S) SAVE CURRENT DATA",
    "",
    "                          R) RETURN TO MAIN MENU",
    "",
    "                          X) EXIT THE PROGRAM",
    "",
    "                              ENTER YOUR CHOICE",
    "",
};

struct ExitTest : ::testing::Test {
  TestApp t;
  // The league file must be in place before a run, or the program would end with the message about
  // the missing file instead of reaching the main menu.
  void SetUp() override {
    t.files.files[league::league_file_name] = small_league_file;
    t.keys.add("9");  // past the title
  }
};

TEST_F(ExitTest, ScreenAndColours) {
  // At the main menu x leads to the exit routine. The keys then run out, so the routine's screen
  // is still there to be compared.
  t.keys.add("x");
  EXPECT_TRUE(t.run_program());
  // Screen rows count from 1 and the vector from 0, so exit_rows[1], the title, is row 2.
  expect_rows(t, 1, exit_rows);
  for (int r : {5, 6}) {
    EXPECT_EQ(t.fg(r), std::string(80, 'g')) << "blinking black, row " << r;
    EXPECT_EQ(t.bg(r), std::string(80, '3')) << r;
  }
  EXPECT_EQ(t.bg(4).substr(9), std::string(71, '0'));  // nothing was written behind column 10
  // The colour strings hold one character for each cell and are cut by offsets from 0: offset 29
  // with length 18 covers columns 30 to 47.
  EXPECT_EQ(t.bg(8).substr(29, 18), std::string(18, '2'));
  EXPECT_EQ(t.fg(8).substr(29, 18), std::string(18, '0'));
  EXPECT_EQ(t.bg(16).substr(29, 19), std::string(19, '3'));
  // The coloured lines must not leave their colours set for whatever is printed next.
  EXPECT_EQ(t.console.screen().colours(), console::normal_colours);
}

TEST_F(ExitTest, KeysOfTheExitRoutine) {
  // Any key without a meaning of its own goes back to the main menu, so a slip never quits or
  // saves. The last key is two bytes starting with NUL; its length is given because a plain C
  // string would stop at that NUL.
  const struct {
    std::string key;
    Step next;
  } cases[] = {
      {"X", Step::quit},
      {"x", Step::quit},
      {"2", Step::quit},
      {"S", Step::save_current_data},
      {"s", Step::save_current_data},
      {"1", Step::save_current_data},
      {"R", Step::main_menu},
      {"r", Step::main_menu},
      {"\r", Step::main_menu},
      {"3", Step::main_menu},
      {std::string("\0;", 2), Step::main_menu},
  };
  for (const auto& c : cases) {
    TestApp e;
    e.keys.add(c.key);
    EXPECT_EQ(exit_routine(e.app), c.next) << c.key;
    EXPECT_EQ(e.row(2), "") << "the screen is cleared";
  }
}

TEST_F(ExitTest, SaveShowsTheMessageAndTheRoutineAgain) {
  // Set before the run, so loading the league replaces it. That is why the file written by S below
  // is the same, byte for byte, as the one read.
  t.league.settings.league_name = "X";
  t.keys.type("xS");
  EXPECT_TRUE(t.run_program());
  EXPECT_EQ(t.row(2), exit_rows[1]);
  EXPECT_EQ(t.keys.elapsed(), 2);  // the saved message stayed two seconds
  EXPECT_EQ(t.files.files[league::league_file_name], small_league_file);

  // Changed after the load. run_from does not load the league again, so this change is still in
  // memory when the save writes the file.
  t.league.roster.player_name[1] = "CHANGED";
  t.keys.add("s");
  t.keys.add("X");
  EXPECT_FALSE(t.run_from(Step::exit_routine));
  EXPECT_NE(t.files.files[league::league_file_name].find("CHANGED"), std::string::npos);
  // A backup is made only for a league file that could not be read to its end.
  EXPECT_EQ(t.files.files.count(league::backup_file_name), 0u);
}

TEST_F(ExitTest, SavedMessage) {
  TestApp s;
  s.keys.add("K");  // ends the two seconds early and is then taken by the exit routine
  EXPECT_EQ(save_current_data(s.app), Step::exit_routine);
  EXPECT_EQ(s.row(10), "                       CURRENT DATA HAS BEEN SAVED");
  EXPECT_EQ(s.keys.elapsed(), 0);
  // The pause only looks whether a key is waiting and leaves it in the queue, so K can still be
  // read here.
  EXPECT_EQ(s.console.wait_key(), console::Key::ordinary('K'));
}

TEST_F(ExitTest, AFailedSaveSaysSoAndKeepsTheFile) {
  t.files.fail_replace = true;
  t.keys.type("xS");
  EXPECT_TRUE(t.run_program());
  EXPECT_EQ(t.row(10), "                          THE DATA COULD NOT BE SAVED");
  EXPECT_EQ(t.row(12), "                   THE FILE LEAGDAT HAS BEEN LEFT AS IT WAS.");
  EXPECT_EQ(t.files.files[league::league_file_name], small_league_file);
  // The failure message waits for a key pressed after it has appeared. With none, the run above
  // stopped at the message; with this one the recovery reaches the print routine.
  t.keys.hold();
  t.keys.add(" ");
  EXPECT_TRUE(t.run_from(Step::save_current_data));
  EXPECT_EQ(t.row(2), "                              PRINT ROUTINE") << "the recovery goes on";
}

TEST_F(ExitTest, AnIncompleteFileIsReportedAndKeptOnTheFirstSave) {
  const std::string full = small_league_file;
  const std::string cut = full.substr(0, full.size() - 8);
  t.files.files[league::league_file_name] = cut;
  t.keys.add(" ");  // pressed during the title: it must not dismiss the notice unseen
  t.keys.hold();
  t.keys.add(" ");  // past the notice
  t.keys.type("xS");
  EXPECT_TRUE(t.run_program());
  // The backup holds the bytes as they were found, including the part that could not be read,
  // which the save itself would lose.
  EXPECT_EQ(t.files.files[league::backup_file_name], cut);
  // The file lists two players. Without its last 8 bytes the second record is incomplete, so only
  // the first counts.
  EXPECT_EQ(t.league.players(), 1);

  t.keys.add("S");  // a second save keeps the backup as it was
  EXPECT_TRUE(t.run_from(Step::exit_routine));
  EXPECT_EQ(t.files.files[league::backup_file_name], cut);
}

TEST(ErrorRecovery, IncompleteNotice) {
  TestApp t;
  // 150 bytes end before the first player's record is complete. The 250 bytes used below end after
  // it but inside the second, which gives one player and the singular wording.
  t.files.files[league::league_file_name] = std::string(small_league_file).substr(0, 150);
  EXPECT_TRUE(t.run_program());
  EXPECT_EQ(t.row(10), "                 THE FILE LEAGDAT COULD NOT BE READ TO ITS END");
  EXPECT_EQ(t.row(12), "                0 PLAYERS WERE READ COMPLETELY AND ARE IN MEMORY.");
  EXPECT_EQ(t.row(14), "                WILL BE KEPT AS LEAGDAT.BAK.");
  EXPECT_EQ(t.row(16), "                                  PRESS ANY KEY");

  TestApp one;
  one.files.files[league::league_file_name] = std::string(small_league_file).substr(0, 250);
  EXPECT_TRUE(one.run_program());
  EXPECT_EQ(one.row(12), "                1 PLAYER WAS READ COMPLETELY AND IS IN MEMORY.");

  // An existing backup is never overwritten: the notice names the one the save will use.
  TestApp again;
  again.files.files[league::league_file_name] = std::string(small_league_file).substr(0, 150);
  again.files.files[league::backup_file_name] = "EARLIER";
  again.keys.add("9");  // past the title
  again.keys.hold();
  again.keys.type(" xS");
  EXPECT_TRUE(again.run_program());
  EXPECT_EQ(again.files.files[league::backup_file_name], "EARLIER");
  EXPECT_EQ(again.files.files["LEAGDAT.BAK.2"], std::string(small_league_file).substr(0, 150));
  TestApp shown;
  // No key is scripted, so the run stops at the notice: the free backup name is already chosen and
  // shown before any save.
  shown.files.files = {{league::league_file_name, "1,"}, {league::backup_file_name, "EARLIER"}};
  EXPECT_TRUE(shown.run_program());
  EXPECT_EQ(shown.row(14), "                WILL BE KEPT AS LEAGDAT.BAK.2.");
}

TEST(ErrorRecovery, MissingFileEndsAfterEightSeconds) {
  TestApp t;
  EXPECT_FALSE(t.run_program());
  EXPECT_EQ(t.row(12), "        THE FILE LEAGDAT. MUST BE IN THE SAME DIRECTORY AS THE PROGRAM");
  EXPECT_EQ(t.bg(12).substr(7, 64), std::string(64, '3'));
  EXPECT_EQ(t.keys.elapsed(), 11);  // the title's three seconds and the message's eight
  EXPECT_NE(t.app.farewell.find("LEAGDAT"), std::string::npos);

  TestApp early;
  early.keys.add("A");  // ends the title, but not the message
  EXPECT_FALSE(early.run_program());
  // The title took no time because A was waiting, but the message still ran its full eight
  // seconds.
  EXPECT_EQ(early.keys.elapsed(), 8);

  TestApp ended;
  ended.keys.add("A");
  ended.keys.hold();
  ended.keys.add("B");  // pressed once the message shows: ends it
  EXPECT_FALSE(ended.run_program());
  EXPECT_EQ(ended.keys.elapsed(), 0);
}

TEST(ErrorRecovery, OtherFailuresGoToThePrintingScreens) {
  TestApp t;
  EXPECT_EQ(recover(t.app, Step::print_routine, std::make_exception_ptr(Failure("x"))), Step::print_routine);
  // A failed statistics printout first says why it stopped.
  const Next stopped =
      recover(t.app, Step::statistics_printout, std::make_exception_ptr(Failure("paper out")));
  EXPECT_EQ(stopped, Step::statistics_stopped);
  EXPECT_EQ(stopped.stopped().reason, "paper out");
  EXPECT_EQ(recover(t.app, Step::main_menu, std::make_exception_ptr(std::runtime_error("x"))),
            Step::print_routine);
  // ScriptEnded is how the scripted keys stop a run. If recover treated it as an error, the
  // program would go on to another screen and the test could not end there.
  EXPECT_THROW(recover(t.app, Step::main_menu, std::make_exception_ptr(fairwick::testing::ScriptEnded{})),
               fairwick::testing::ScriptEnded);
}

TEST(PrinterRecovery, NotReadyShowsTheMessageAndRetriesUntilTaken) {
  TestApp t;
  // The first two sends are refused and the third is taken. Each refusal costs one second, hence
  // the two seconds elapsed, and the line must arrive once, not once for each try.
  t.port.not_ready_sends = 2;
  t.printer.print_text("HELLO");
  EXPECT_EQ(t.port.bytes, "HELLO\r\n");
  EXPECT_EQ(t.row(12), "                          PLEASE TURN ON THE PRINTER");
  EXPECT_EQ(t.bg(12).substr(25, 28), std::string(28, '3'));
  EXPECT_EQ(t.keys.elapsed(), 2);
}

TEST(PrinterRecovery, EscapeAbandonsThePrintout) {
  TestApp t;
  // Far more refusals than the test could wait for, so only Escape can end the retries. It is
  // found although A was typed before it.
  t.port.not_ready_sends = 1000000;
  t.keys.add("A");
  t.keys.add(console::key::escape);
  EXPECT_THROW(t.printer.print_text("HELLO"), Failure);
  EXPECT_EQ(t.port.bytes, "");
  EXPECT_EQ(t.console.wait_key(), console::Key::ordinary('A'));  // keys typed meanwhile are kept
}

}  // namespace
}  // namespace fairwick::app
