// The player listing: its lines, the pages and their pauses, the choice at the end.
#include <gtest/gtest.h>

#include <array>

#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;
using fairwick::testing::trimmed;

using Rows = std::array<std::string, 25>;

// Keeps every screen the console shows before it waits.
struct Snapshots : console::View {
  std::vector<Rows> shown;
  void show(const console::Screen& s) override {
    Rows rows;
    for (int r = 1; r <= 25; ++r) rows[r - 1] = trimmed(s.row_text(r));
    shown.push_back(rows);
  }
};

// The app of the harness, with a view that keeps what was shown at each wait.
struct ViewedApp {
  fairwick::testing::ScriptedKeys keys;
  Snapshots view;
  console::Console console{keys, &view};
  fairwick::testing::MemoryPort port;
  printing::Printer printer{port, [] {}};
  league::League league;
  fairwick::testing::MemoryStore files;
  app::App app{console, printer, league, files};

  // The screens shown while a page pause waited.
  std::vector<Rows> pauses() const {
    std::vector<Rows> out;
    for (const Rows& rows : view.shown) {
      for (const auto& row : rows) {
        if (row == "                        PRESS <ENTER> FOR NEXT SET") {
          out.push_back(rows);
          break;
        }
      }
    }
    return out;
  }
};

league::League league_of(int players) {
  league::League lg = testing::empty_league();
  for (int p = 1; p <= players; ++p) {
    testing::add_player(lg, "PLAYER " + std::to_string(p), {"81", "82", "83", "84"}, "9.5", "1", "3");
  }
  return lg;
}

TEST(PlayerLine, ColumnsAndHandicaps) {
  TestApp t;
  auto& lg = t.league;
  lg = testing::empty_league();
  testing::add_player(lg, "SMALL", {"81", "82", "83", "84"}, "12.7", "1", "12.5");
  testing::add_player(lg, "NINE", {"81"}, "9");
  testing::add_player(lg, "NOHCP", {"81"}, "");
  testing::add_player(lg, "A NAME OF EIGHTEEN", {"123456", "2", "3", "4"}, "-0.5");
  for (int p = 1; p <= 4; ++p) show_player_line(t.console, lg, p);
  expect_rows(t, 1,
              {
                  "    1        SMALL            81   82   83   84        12.5        12",
                  "    2        NINE             0    0    0    81        0           9",
                  "    3        NOHCP            0    0    0    81        0           0",
              });
  // A long name pushes the scores to the next row; a long score pushes what follows it.
  expect_rows(t, 4,
              {
                  "    4        A NAME OF EIGHTEEN",
                  "                              123456",
                  "                                   2    3    4         0          -1",
              });
  EXPECT_EQ(lg.roster.handicap[1], "12.7") << "the display changes nothing";

  // The shown value is a single-precision number: seven significant digits.
  TestApp big;
  big.league = testing::empty_league();
  testing::add_player(big.league, "BIG", {"81"}, "12345678.9");
  show_player_line(big.console, big.league, 1);
  EXPECT_EQ(big.row(1), "    1        BIG              0    0    0    81        0           1.234568E+07");
}

TEST(PlayerListing, ASmallRosterAndTheChoiceLines) {
  TestApp t;
  league::parse_league(fairwick::testing::small_league_file, t.league);
  EXPECT_TRUE(t.run_from(Step::player_listing));
  // The line end after the second choice line, on row 24, scrolled the screen by one row.
  expect_rows(t, 1,
              {
                  "",
                  "    NO.       PLAYER NAME           SCORES            PTS         HDCP",
                  "",
                  "    1        SMITH JOHN       93   89   86   94        12          14",
                  "    2        JONES AL         0    0    0    0         3.5         5",
                  "",
                  "                                END OF FILE",
              });
  for (int r = 8; r <= 21; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
  expect_rows(t, 22,
              {
                  "                         TYPE (1) TO REVIEW PLAYER LIST",
                  "                               (2) FOR MAIN MENU",
                  "",
                  "                              ENTER YOUR CHOICE?",
              });
}

TEST(PlayerListing, AnEmptyRoster) {
  TestApp t;
  t.league = testing::empty_league();
  EXPECT_TRUE(t.run_from(Step::player_listing));
  EXPECT_EQ(t.row(1), "");  // the title scrolled away
  EXPECT_EQ(t.row(2), "    NO.       PLAYER NAME           SCORES            PTS         HDCP");
  for (int r = 3; r <= 21; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
  EXPECT_EQ(t.row(22), "                         TYPE (1) TO REVIEW PLAYER LIST");
  EXPECT_EQ(t.keys.elapsed(), 0);
}

TEST(PlayerListing, AnswersAtTheEnd) {
  const struct {
    const char* typed;
    bool again;  // the listing is shown once more
  } cases[] = {{"2\r", false}, {"9\r", false},         {"11\r", false},
               {"0\r", false}, {"\rx\rA\r2\r", false}, {"1\r2\r", true}};
  for (const auto& c : cases) {
    TestApp t;
    league::parse_league(fairwick::testing::small_league_file, t.league);
    t.keys.type(c.typed);
    EXPECT_EQ(player_listing(t.app), Step::main_menu) << c.typed;
    EXPECT_TRUE(t.keys.empty()) << c.typed;
    EXPECT_EQ(t.row(1), "") << "the screen is cleared";
  }
  // Refused answers are asked again at the same place; "1" lists the roster again.
  TestApp t;
  league::parse_league(fairwick::testing::small_league_file, t.league);
  t.keys.type("x\r1\r");
  EXPECT_TRUE(t.run_from(Step::player_listing));
  EXPECT_EQ(t.row(4), "    1        SMITH JOHN       93   89   86   94        12          14");
  EXPECT_EQ(t.row(25), "                              ENTER YOUR CHOICE?") << "the earlier 1 is gone";
}

TEST(PlayerListing, ThePromptStaysBelowTheNextScreen) {
  TestApp t;
  league::parse_league(fairwick::testing::small_league_file, t.league);
  t.keys.type("2\r");
  EXPECT_TRUE(t.run_from(Step::player_listing));
  EXPECT_EQ(t.row(2), "                        FAIRWICK");
  EXPECT_EQ(t.row(25), "                              ENTER YOUR CHOICE? 2");
}

// Pages of 18 lines and then 17, each closed by the message and a pause of 10 seconds.
TEST(PlayerListing, Pages) {
  for (const int players : {17, 18, 35, 36}) {
    SCOPED_TRACE(players);
    ViewedApp v;
    v.league = league_of(players);
    EXPECT_THROW(player_listing(v.app), fairwick::testing::ScriptEnded);
    const auto pauses = v.pauses();
    const std::size_t expected_pauses = players >= 35 ? 2 : players >= 18 ? 1 : 0;
    ASSERT_EQ(pauses.size(), expected_pauses);
    EXPECT_EQ(v.keys.elapsed(), 10.0 * static_cast<double>(expected_pauses));
    if (!pauses.empty()) {
      // The first page: the title scrolled away when the message's line ended on row 24.
      const Rows& first = pauses[0];
      EXPECT_EQ(first[0], "");
      EXPECT_EQ(first[1], "    NO.       PLAYER NAME           SCORES            PTS         HDCP");
      EXPECT_EQ(first[3].substr(0, 21), "    1        PLAYER 1");
      EXPECT_EQ(first[20].substr(0, 22), "    18       PLAYER 18");
      EXPECT_EQ(first[21], "");
      EXPECT_EQ(first[22], "                        PRESS <ENTER> FOR NEXT SET");
    }
    if (pauses.size() == 2) {
      const Rows& second = pauses[1];
      EXPECT_EQ(second[0].substr(0, 22), "    19       PLAYER 19");
      EXPECT_EQ(second[16].substr(0, 22), "    35       PLAYER 35");
      EXPECT_EQ(second[17], "");
      EXPECT_EQ(second[18], "                        PRESS <ENTER> FOR NEXT SET");
    }
    // The last page ends with the empty line and "END OF FILE".
    const Rows& last = v.view.shown.back();
    const int end_row = players == 18 || players == 35 ? 1 : players == 36 ? 2 : 21;
    EXPECT_EQ(last[end_row - 1], "                                END OF FILE");
    EXPECT_EQ(last[21], "                         TYPE (1) TO REVIEW PLAYER LIST");
  }
}

TEST(PlayerListing, EachPagePauseWaitsForItsOwnKey) {
  // The Enter that ends the first pause waits for the answer; the second pause still waits
  // its 10 seconds, then the waiting Enter is an empty answer, asked again.
  ViewedApp v;
  v.league = league_of(36);
  v.keys.hold();  // pressed as the first pause waits: a key typed ahead would skip its page
  v.keys.type("\r");
  EXPECT_THROW(player_listing(v.app), fairwick::testing::ScriptEnded);
  EXPECT_EQ(v.pauses().size(), 2u);
  EXPECT_EQ(v.keys.elapsed(), 10);
  EXPECT_EQ(v.console.screen().row(), 25);

  // A key that ends a pause begins the answer.
  ViewedApp w;
  w.league = league_of(18);
  w.keys.type("2\r");
  EXPECT_EQ(player_listing(w.app), Step::main_menu);
  EXPECT_EQ(w.keys.elapsed(), 0);
  EXPECT_EQ(trimmed(w.console.screen().row_text(25)), "                              ENTER YOUR CHOICE? 2");

  // Showing the listing again pages it exactly like the first time.
  ViewedApp twice;
  twice.league = league_of(36);
  for (const char* k : {"1", "\r"}) {
    twice.keys.hold();
    twice.keys.add(k);
  }
  EXPECT_THROW(player_listing(twice.app), fairwick::testing::ScriptEnded);
  ASSERT_EQ(twice.pauses().size(), 4u);
  const auto pauses = twice.pauses();
  for (int r = 0; r < 24; ++r) {  // row 25 keeps the typed answer
    EXPECT_EQ(pauses[2][r], pauses[0][r]) << "row " << r + 1;
    EXPECT_EQ(pauses[3][r], pauses[1][r]) << "row " << r + 1;
  }
}

TEST(PlayerListing, FromTheScoreScreenItFollowsWhatStands) {
  TestApp t;
  league::parse_league(fairwick::testing::small_league_file, t.league);
  t.console.locate(10, 1);
  t.console.print_text("WHAT STOOD THERE");
  EXPECT_TRUE(t.run_from(Step::player_listing));
  EXPECT_EQ(t.row(9), "WHAT STOOD THERE");  // rows 1 to 24 moved up by one
  EXPECT_EQ(t.row(10), "                              PLAYER LISTING.");
}

}  // namespace
}  // namespace fairwick::roster
