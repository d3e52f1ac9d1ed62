// Runs the real program in a pseudo-terminal: start-up, the main menu, the handicap update and the
// exit routine, as a user at the keyboard sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

constexpr const char* kLeague = fairwick::testing::small_league_file;

std::vector<std::string> program_args() { return {FAIRWICK_BINARY, "--printer", "printer.txt"}; }

// What an 80 x 25 screen should hold. '.' in a colour or blink row matches anything. The
// foreground and blinking of a blank cell do not show, so they are only compared where painted.
class Layout {
 public:
  Layout(char fg_all, char bg_all, char blink_all = '0')
      : text(25, std::string(80, ' ')),
        fg(25, std::string(80, fg_all)),
        bg(25, std::string(80, bg_all)),
        blink(25, std::string(80, blink_all)),
        painted(25, std::string(80, '0')) {}

  Layout& put(int row, int col, const std::string& s) {
    text[row - 1].replace(col - 1, s.size(), s);
    return *this;
  }
  Layout& paint(int row, int col, int len, char f, char b, char bl = '0') {
    fg[row - 1].replace(col - 1, len, len, f);
    bg[row - 1].replace(col - 1, len, len, b);
    blink[row - 1].replace(col - 1, len, len, bl);
    painted[row - 1].replace(col - 1, len, len, '1');
    return *this;
  }
  // Black on cyan.
  Layout& banner(int row, int col, const std::string& s) {
    return put(row, col, s).paint(row, col, static_cast<int>(s.size()), '0', '3');
  }

  // A seen row of colour letters with the cells that do not count replaced by what is wanted.
  std::string shown_fg(int r, const std::string& seen) const { return masked(r, seen, fg, true); }
  std::string shown_bg(int r, const std::string& seen) const { return masked(r, seen, bg, false); }
  std::string shown_blink(int r, const std::string& seen) const { return masked(r, seen, blink, true); }

  std::vector<std::string> text, fg, bg, blink, painted;

 private:
  std::string masked(int r, std::string seen, const std::vector<std::string>& want, bool ink) const {
    for (size_t i = 0; i < seen.size() && i < 80; ++i) {
      const bool unseen = ink && text[r - 1][i] == ' ' && painted[r - 1][i] == '0';
      if (want[r - 1][i] == '.' || unseen) seen[i] = want[r - 1][i];
    }
    return seen;
  }
};

// Row by row differences between the terminal (the 80 x 25 screen at its centred place) and `want`.
std::string differences(const PtySession& s, const Layout& want) {
  std::string out;
  auto compare = [&out](int r, const char* what, const std::string& seen, const std::string& expected) {
    if (seen != expected) {
      out += "row " + std::to_string(r) + " " + what + "\n  expected: [" + expected + "]\n  seen:     [" +
             seen + "]\n";
    }
  };
  for (int r = 1; r <= 25; ++r) {
    const int tr = r + s.top();
    const auto left = static_cast<size_t>(s.left());
    compare(r, "text", s.text(tr, s.left() + 1, 80), want.text[r - 1]);
    compare(r, "fg", want.shown_fg(r, s.fg(tr).substr(left, 80)), want.fg[r - 1]);
    compare(r, "bg", want.shown_bg(r, s.bg(tr).substr(left, 80)), want.bg[r - 1]);
    compare(r, "blink", want.shown_blink(r, s.blink(tr).substr(left, 80)), want.blink[r - 1]);
  }
  return out;
}

// Waits until the terminal shows `want` in full, text and colours.
::testing::AssertionResult shows(PtySession& s, const Layout& want) {
  if (s.wait_for([&] { return differences(s, want).empty(); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences(s, want) << "screen:\n" << s.dump();
}

const std::string stars15(15, '*');
const std::string stars40(40, '*');

// On the title only the banners' colours are set; the rest of it is on black.
Layout title_screen() {
  return Layout('.', '0')
      .banner(4, 27, " FAIRWICK ")
      .banner(6, 32, " VERSION 1.4 ")
      .banner(12, 27, " PLEASE WAIT LOADING DATA ");
}

// Cells of the menu and of the exit routine not painted here are yellow on black.
Layout main_menu() {
  Layout menu('e', '0');
  menu.put(1, 32, stars15).banner(2, 24, " FAIRWICK ").put(3, 32, stars15);
  menu.put(4, 25, "THIS SYSTEM HANDLES 100 PLAYERS").put(5, 20, stars40);
  menu.banner(7, 30, "  DO YOU WANT TO ?");
  const char* const choices[] = {"1) START A NEW LEAGUE AND PLAYER LIST",
                                 "2) SEARCH FOR A PLAYER",
                                 "3) CHECK PLAYER LISTING",
                                 "4) ADD A NEW PLAYER TO LIST",
                                 "5) ADD NEW SCORE TO PLAYER",
                                 "6) AUXILIARY INPUTS",
                                 "7) CHECK TEAM LISTING"};
  for (int i = 0; i < 7; ++i) menu.put(9 + i, 26, choices[i]);
  menu.banner(16, 26, "8) UPDATE ALL HANDICAPS");
  menu.put(17, 26, "C) CHECK LOWEST NET SCORES").put(18, 26, "P) PRINTING ROUTINES");
  menu.put(19, 26, "S) SET-UP UTILITIES").put(20, 26, "X) EXIT ROUTINE");
  menu.banner(23, 30, " ENTER YOUR CHOICE ");
  return menu;
}

Layout exit_routine() {
  Layout exit('e', '0');
  exit.banner(2, 32, " EXIT ROUTINE ");
  exit.put(5, 19, "IF CHANGES IN PLAYER DATA HAVE BEEN MADE").paint(5, 1, 80, '0', '3', '1');
  exit.put(6, 12, "BE SURE TO SAVE CURRENT DATA BEFORE EXITING THE PROGRAM").paint(6, 1, 80, '0', '3', '1');
  exit.put(8, 30, "  DO YOU WANT TO ?").paint(8, 30, 18, '0', '2');
  exit.put(10, 27, "S) SAVE CURRENT DATA").put(12, 27, "R) RETURN TO MAIN MENU");
  exit.put(14, 27, "X) EXIT THE PROGRAM").banner(16, 30, " ENTER YOUR CHOICE ");
  return exit;
}

Layout confirm_update() {
  return Layout('.', '.', '.')
      .put(2, 20, stars40)
      .put(3, 13, "YOU HAVE INDICATED THAT YOU WISH TO UPDATE ALL HANDICAPS")
      .put(5, 33, "IS THIS TRUE ?")
      .put(7, 30, "ENTER YOUR CHOICE Y/N");
}

Layout saved_message() { return Layout('.', '.', '.').put(10, 24, "CURRENT DATA HAS BEEN SAVED"); }

const std::string kMissingFile = " THE FILE LEAGDAT. MUST BE IN THE SAME DIRECTORY AS THE PROGRAM ";

// Starts at the title and passes it with a key that the main menu ignores.
::testing::AssertionResult reach_main_menu(PtySession& s) {
  if (!s.wait_for_text(s.top() + 4, s.left() + 27, " FAIRWICK ")) {
    return ::testing::AssertionFailure() << "no title\n" << s.dump();
  }
  s.send("9");
  return shows(s, main_menu());
}

void expect_ended_cleanly(PtySession& s) {
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.line_mode());
}

TEST(Startup, ShowsTheTitleThenTheMainMenu) {
  LeagueDir dir;
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(shows(s, title_screen()));
  EXPECT_TRUE(s.alt_screen());
  s.send("9");
  ASSERT_TRUE(shows(s, main_menu()));
  // Keys the menu ignores; the 8 that follows them must still find the menu waiting.
  s.send("0Zq\r");
  s.send("8");
  EXPECT_TRUE(shows(s, confirm_update()));
}

// Each way out of the exit routine back to the menu, and each key that ends the program.
TEST(ExitRoutine, ReturnsToTheMenuOrEndsTheProgram) {
  struct Case {
    const char* back;
    const char* quit;
  };
  for (const Case& c : {Case{"R", "X"}, Case{"\x1b", "x"}, Case{"\r", "2"}}) {
    SCOPED_TRACE(::testing::PrintToString(c.back) + " then " + c.quit);
    LeagueDir dir;
    PtySession s(program_args(), dir.path());
    ASSERT_TRUE(reach_main_menu(s));
    s.send("x");
    ASSERT_TRUE(shows(s, exit_routine()));
    s.send(c.back);
    ASSERT_TRUE(shows(s, main_menu()));
    s.send("X");
    ASSERT_TRUE(shows(s, exit_routine()));
    s.send(c.quit);
    expect_ended_cleanly(s);
  }
}

// The league file is spoilt behind the program's back before each save, so each save must write it.
TEST(ExitRoutine, SavesTheLeagueUnchangedAndComesBack) {
  LeagueDir dir;
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(reach_main_menu(s));
  s.send("x");
  ASSERT_TRUE(shows(s, exit_routine()));
  for (const char* key : {"S", "s", "1"}) {
    SCOPED_TRACE(key);
    dir.write("spoilt\r\n");
    s.send(key);
    ASSERT_TRUE(shows(s, saved_message()));
    EXPECT_EQ(dir.league(), kLeague);
    ASSERT_TRUE(shows(s, exit_routine()));  // after the message's pause, with no key
  }
  s.send("X");
  expect_ended_cleanly(s);
  EXPECT_EQ(dir.league(), kLeague);
}

TEST(UpdateHandicaps, AsksFirstThenRecomputes) {
  LeagueDir dir;
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(reach_main_menu(s));
  for (const char* no : {"N", "n", "\r", "8"}) {
    SCOPED_TRACE(::testing::PrintToString(no));
    s.send("8");
    ASSERT_TRUE(shows(s, confirm_update()));
    s.send(no);
    ASSERT_TRUE(shows(s, main_menu()));
  }
  for (const char* yes : {"Y", "y"}) {
    SCOPED_TRACE(yes);
    s.send("8");
    ASSERT_TRUE(shows(s, confirm_update()));
    s.send(yes);
    ASSERT_TRUE(s.wait_for_text(11, 35, "UPDATE COMPLETE")) << s.dump();
    EXPECT_EQ(s.text(13, 35, 13), "PRESS ANY KEY");
    s.send("x");  // taken by the message, not by the menu
    ASSERT_TRUE(shows(s, main_menu()));
  }
}

// The message's own eight seconds are counted on the virtual clock of the screen tests.
TEST(Startup, WithoutTheLeagueFileExplainsAndEnds) {
  LeagueDir dir(std::nullopt);
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(shows(s, title_screen()));
  s.send("9");  // ends the title, but not the message after it
  ASSERT_TRUE(shows(s, Layout('.', '0').banner(12, 8, kMissingFile)));
  EXPECT_EQ(s.wait_exit(Millis(300)), -1) << "the key that ended the title ended the message";
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.line_mode());
  EXPECT_EQ(s.transcript().find("ENTER YOUR CHOICE"), std::string::npos) << "the main menu was shown";
  EXPECT_FALSE(std::filesystem::exists(dir.league_file()));
}

// Waiting for a key or for the end of a pause must not use the processor. Each second is counted
// from when the program waits in the kernel, so that drawing still under way on a loaded machine
// does not count; a program that spins never waits there.
TEST(Startup, WaitsWithoutUsingTheProcessor) {
  LeagueDir dir;
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(shows(s, title_screen()));
  ASSERT_TRUE(s.wait_for([&] { return s.sleeping(); })) << "at the title";
  double before = s.cpu_seconds();
  s.pump_for(Millis(1000));
  EXPECT_LT(s.cpu_seconds() - before, 0.05) << "at the title";

  ASSERT_TRUE(shows(s, main_menu()));  // the title ends by itself
  ASSERT_TRUE(s.wait_for([&] { return s.sleeping(); })) << "at the main menu";
  before = s.cpu_seconds();
  s.pump_for(Millis(1000));
  EXPECT_LT(s.cpu_seconds() - before, 0.05) << "at the main menu";
}

// A terminal made too small shows a notice; a key typed meanwhile acts on no screen, and the
// screen comes back as it was once the terminal is large enough.
TEST(Startup, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
  LeagueDir dir;
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(reach_main_menu(s));
  const std::string menu = s.dump();
  s.resize(20, 60);
  ASSERT_TRUE(s.wait_for([&s] { return s.dump().find("Please enlarge it.") != std::string::npos; }))
      << s.dump();
  const long long before = s.bytes_read();
  if (before < 0) GTEST_SKIP() << "what the program has read cannot be seen in /proc here";
  s.send("7");
  ASSERT_TRUE(s.wait_for([&] { return s.bytes_read() > before; })) << "the program read the key";
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for([&] { return s.dump() == menu; })) << s.dump();
  s.send("7");
  ASSERT_TRUE(s.wait_for([&s] { return s.dump().find("ENTER TEAM NO.") != std::string::npos; })) << s.dump();
}

// In a larger terminal the screen sits in the middle, surrounded by black.
TEST(Startup, CentresTheScreenInALargerTerminal) {
  LeagueDir dir;
  PtySession s(program_args(), dir.path(), 30, 100);
  ASSERT_EQ(s.top(), 2);
  ASSERT_EQ(s.left(), 10);
  auto border = [&s] {
    std::string bg;
    for (int r = 1; r <= s.rows(); ++r) {
      const std::string row_bg = s.bg(r);
      if (r <= s.top() || r > s.top() + 25) {
        bg += row_bg;
      } else {
        bg += row_bg.substr(0, 10) + row_bg.substr(90);
      }
    }
    return bg;
  };
  const std::string black(30 * 100 - 25 * 80, '0');
  ASSERT_TRUE(reach_main_menu(s));
  EXPECT_EQ(border(), black);
  s.send("x");
  ASSERT_TRUE(shows(s, exit_routine()));
  EXPECT_EQ(border(), black);
  EXPECT_EQ(s.blink(7), std::string(10, '0') + std::string(80, '1') + std::string(10, '0'));
}

}  // namespace
}  // namespace fairwick::e2e
