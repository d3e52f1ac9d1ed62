// Start-up, the main menu and updating all handicaps, driven through scripted keys.
#include <gtest/gtest.h>

#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::small_league_file;
using fairwick::testing::TestApp;

// One entry for each of the 25 screen rows, so entry 0 is row 1. The colour checks below use the
// same numbering: row 16 is the line of choice 8.
const std::vector<std::string> main_menu_rows = {
    "                               ***************",
    "                        FAIRWICK",
    "                               ***************",
    "                        THIS SYSTEM HANDLES 100 PLAYERS",
    "                   ****************************************",
    "",
    "                               DO YOU WANT TO ?",
    "",
    "                         1) START A NEW LEAGUE AND PLAYER LIST",
    "                         2) SEARCH FOR A PLAYER",
    "                         3) CHECK PLAYER LISTING",
    "                         4) ADD A NEW PLAYER TO LIST",
    "                         5) ADD NEW SCORE TO PLAYER",
    "                         6) AUXILIARY INPUTS",
    "                         7) CHECK TEAM LISTING",
    "                         8) UPDATE ALL HANDICAPS",
    "                         C) CHECK LOWEST NET SCORES",
    "                         P) PRINTING ROUTINES",
    "                         S) SET-UP UTILITIES",
    "                         X) EXIT ROUTINE",
    "",
    "",
    "                              ENTER YOUR CHOICE",
    "",
    "",
};

// Background letters of a row: cyan ('3') from column `from` for `length` cells, black elsewhere.
std::string cyan_from(int from, int length) {
  // Columns count from 1 and string positions from 0, hence `from - 1`. cyan_from(24, 10) gives 23
  // zeros, ten threes and 47 zeros; as many cells go in as come out, so the row stays 80 long.
  std::string bg(80, '0');
  bg.replace(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length),
             static_cast<std::size_t>(length), '3');
  return bg;
}

// The file only lies in the in-memory store here. t.league is filled when the program's start-up
// reads it, so a test that needs the players runs the program first or parses the file itself.
struct MainMenuTest : ::testing::Test {
  TestApp t;
  void SetUp() override { t.files.files[league::league_file_name] = small_league_file; }
};

// The single key is spent on the title, and the script runs out at the menu's wait, which leaves
// the menu on the screen for the checks.
TEST_F(MainMenuTest, TitleThenMenuWithItsColours) {
  t.keys.add("9");  // ends the title pause; the menu ignores it
  EXPECT_TRUE(t.run_program());
  // The key cut the title pause short before a second was counted; without a key it lasts three.
  EXPECT_EQ(t.keys.elapsed(), 0);
  expect_rows(t, 1, main_menu_rows);
  EXPECT_EQ(t.bg(2), cyan_from(24, 10));
  EXPECT_EQ(t.bg(7), cyan_from(30, 18));
  EXPECT_EQ(t.bg(16), cyan_from(26, 23));
  EXPECT_EQ(t.bg(23), cyan_from(30, 19));
  // Positions 25 to 27 are columns 26 to 28, the "1) " before the first choice. In row 2, position
  // 23 is column 24, so the ten black letters checked there lie on the ten cyan cells checked
  // above.
  EXPECT_EQ(t.fg(9).substr(25, 3), "eee");  // yellow
  EXPECT_EQ(t.fg(2).substr(23, 10), std::string(10, '0'));
  EXPECT_EQ(t.console.screen().colours(), console::normal_colours);
  EXPECT_EQ(t.league.players(), 2);
  EXPECT_EQ(t.league.settings.team_size.single(), 4);
}

TEST_F(MainMenuTest, TitleScreenStaysThreeSeconds) {
  // A fresh app without keys: only the start_up step runs, so the title is still on the screen
  // when it returns, and the pause has to run its full length.
  TestApp title;
  title.files.files[league::league_file_name] = small_league_file;
  console::Console& c = title.console;
  EXPECT_EQ(run_step(title.app, Step::start_up), Step::main_menu);
  EXPECT_EQ(title.keys.elapsed(), 3);
  EXPECT_EQ(title.row(4), "                           FAIRWICK");
  EXPECT_EQ(title.row(6), "                                VERSION 1.4");
  EXPECT_EQ(title.row(12), "                           PLEASE WAIT LOADING DATA");
  EXPECT_EQ(title.bg(12), cyan_from(27, 26));
  EXPECT_EQ(c.screen().colours(), console::normal_colours);
}

// Letters are taken in either case. E leads to correct_entries although no row of the menu offers
// it.
TEST_F(MainMenuTest, KeyFilterAndMapping) {
  const struct {
    std::string key;
    Step next;
  } accepted[] = {
      {"1", Step::new_league},      {"2", Step::search_player},        {"3", Step::player_listing},
      {"4", Step::add_player},      {"5", Step::search_for_score},     {"6", Step::auxiliary_inputs},
      {"7", Step::team_listing},    {"8", Step::update_all_handicaps}, {"x", Step::exit_routine},
      {"X", Step::exit_routine},    {"c", Step::lowest_net_scores},    {"S", Step::setup_utilities},
      {"s", Step::setup_utilities}, {"p", Step::print_routine},        {"e", Step::correct_entries},
      {"E", Step::correct_entries},
  };
  for (const auto& a : accepted) {
    TestApp m;
    // Ignored keys first: they change nothing and the wait goes on.
    for (const std::string& ignored : std::vector<std::string>{
             "9", "0", " ", "\r", "\x1b", "Q", std::string("\0P", 2), std::string("\0;", 2)}) {
      // The two-byte keys are special keys: a zero, then a scan code. The second byte of "\0P"
      // equals the letter of the printing choice, so a filter that looked at that byte alone would
      // leave the menu here. Their length is given because a plain literal would end at the zero.
      m.keys.add(ignored);
    }
    m.keys.add(a.key);
    EXPECT_EQ(main_menu(m.app), a.next) << a.key;
    EXPECT_EQ(m.row(1), "") << "the screen is cleared";
  }
}

// One key does two things: it ends the title pause and is still there for the menu to read, which
// takes it as the exit choice.
TEST_F(MainMenuTest, AKeyTypedDuringTheTitleReachesTheMenu) {
  t.keys.add("x");
  EXPECT_TRUE(t.run_program());
  EXPECT_EQ(t.row(2), "                                EXIT ROUTINE");
}

TEST_F(MainMenuTest, UpdateAllHandicaps) {
  // The 9 ends the title and is refused by the menu; the 8 then opens the update question, where
  // the script runs out.
  t.keys.type("98");
  EXPECT_TRUE(t.run_program());
  EXPECT_EQ(t.row(2), "                   ****************************************");
  EXPECT_EQ(t.row(3), "            YOU HAVE INDICATED THAT YOU WISH TO UPDATE ALL HANDICAPS");
  EXPECT_EQ(t.row(5), "                                IS THIS TRUE ?");
  EXPECT_EQ(t.row(7), "                             ENTER YOUR CHOICE Y/N");

  // The file already holds 14.42 for player 1, so the values are spoilt first: only a real
  // calculation can bring 14.42 and 5.011998 back.
  t.league.roster.handicap[1] = "1";
  t.league.roster.handicap[2] = "2";
  t.keys.add("y");
  EXPECT_TRUE(t.run_from(Step::update_all_handicaps));
  EXPECT_EQ(t.row(11), "                                  UPDATE COMPLETE");
  EXPECT_EQ(t.row(13), "                                  PRESS ANY KEY");
  EXPECT_EQ(t.league.roster.handicap[1], "14.42");
  EXPECT_EQ(t.league.roster.handicap[2], "5.011998");
  t.keys.add(" ");
  EXPECT_TRUE(t.run_from(Step::main_menu));  // the key after the completion leads to the menu
}

TEST_F(MainMenuTest, UpdateAnsweredWithAnythingButYChangesNothing) {
  for (const std::string& answer : std::vector<std::string>{"N", "\r", "n", "1", std::string("\0H", 2)}) {
    TestApp u;
    // run_from enters at the question, past the start-up that would read the file, so the league
    // is parsed here. The handicap is then set to 1, which an update would turn into 14.42.
    league::parse_league(small_league_file, u.league);
    u.league.roster.handicap[1] = "1";
    u.keys.add(answer);
    EXPECT_TRUE(u.run_from(Step::update_all_handicaps));
    expect_rows(u, 1, main_menu_rows);
    EXPECT_EQ(u.league.roster.handicap[1], "1");
  }
}

TEST_F(MainMenuTest, UpdateWithoutPlayersOrWithAnotherMethod) {
  // This league was never loaded and has no players; the update must still get through to its
  // closing message.
  TestApp empty;
  empty.league.settings.handicap_method = 20;
  empty.keys.add("Y");
  EXPECT_TRUE(empty.run_from(Step::update_all_handicaps));
  EXPECT_EQ(empty.row(11), "                                  UPDATE COMPLETE");

  // Start-up has to come first, as it fills t.league from the file; the method is changed in the
  // loaded league afterwards.
  t.keys.add("9");
  t.run_program();
  t.league.settings.handicap_method = 10;
  t.keys.add("Y");
  EXPECT_TRUE(t.run_from(Step::update_all_handicaps));
  EXPECT_EQ(t.row(11), "                                  UPDATE COMPLETE");
  EXPECT_EQ(t.league.roster.handicap[1], "14.42");  // as loaded
}

}  // namespace
}  // namespace fairwick::app
