// The printed weekly sheet as bytes: a whole week on a small league, the page breaks of a
// 10-team league, and a printer that fails during a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "printing/printer.hpp"
#include "support/harness.hpp"
#include "weekly/sheet.hpp"
#include "weekly/week_fixture.hpp"

namespace fairwick::weekly {
namespace {

using app::Step;
using fairwick::testing::TestApp;

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The secretary's week from the main menu: the auxiliary entries (then back at the checklist),
// every team listed and updated, the sheet for this week, the roll-over and next week.
void script_week(fairwick::testing::ScriptedKeys& k) {
  k.add("6");
  k.type("irw\rhill\rall\rclark\r\r");     // two substitutes
  k.type("hill\r\r");                      // did not play
  k.type("davis\r\r");                     // no substitute available
  k.type("fox\r\r");                       // low gross
  k.type("grant\rbaker\radams\revans\r");  // four low net: on to the print routine
  k.add("n");
  k.add("7");
  k.type("1\r");
  k.add("u");
  for (const char* team : {"2", "3", "4"}) {
    k.add("v");
    k.type(std::string(team) + "\r");
    k.add("U");
  }
  k.add("\r");
  k.add("P");
  k.add("y");
  k.type("JUNE 3\r");
  k.add("s");
  k.type("1\r2\r3\r4\r");
  k.add("y");
  k.type("JUNE 10\rS1\r3\r2\r4\r");
}

const std::string week_sheet = crlf({
    "                               OAK LEAGUE GOLF LEAGUE",
    "                           THIS WEEK MONDAY JUNE 3",
    "--------------------------------------------------------------------------------",
    "                  TEAM  1                vs.                TEAM  2 ",
    "                  -------               -----               -------",
    "  HDCP    NAME          POINTS   SCORE     HDCP    NAME         POINTS   SCORE",
    "  ----    ----          ------   -----     ----    ----         ------   -----",
    "    8   BAKER TOM          2      89        -1   CLARK JIM         3.5    SUB 2",
    "   12   ADAMS ANN          1.5    93         7   DAVIS BOB         3      NSA",
    "          TOTAL PTS. THIS WEEK-  3.5               TOTAL PTS. THIS WEEK-  6.5 ",
    "          TEAM PTS. TO DATE-  23.5                 TEAM PTS. TO DATE-  22",
    "--------------------------------------------------------------------------------",
    "                  TEAM  3                vs.                TEAM  4 ",
    "                  -------               -----               -------",
    "  HDCP    NAME          POINTS   SCORE     HDCP    NAME         POINTS   SCORE",
    "  ----    ----          ------   -----     ----    ----         ------   -----",
    "    3   FOX AL             2.5    84         9   HILL MAX          4      DNP",
    "   10   EVANS KEN          1      91        15   GRANT LEE         .5     97",
    "          TOTAL PTS. THIS WEEK-  3.5               TOTAL PTS. THIS WEEK-  4.5 ",
    "          TEAM PTS. TO DATE-  14.5                 TEAM PTS. TO DATE-  12.5",
    "",
    "                               *******************\n",
    "            SUBSTITUTES\n",
    "     HDCP    NAME      SCORE       LOW GROSS            LOW NET",
    "--------------------------------------------------------------------------------",
    "    1  11  IRWIN SUB     92     FOX AL        84     GRANT LEE    82 ",
    "    2  6   ALLEN SUE     87                          BAKER TOM    81 ",
    "    3  0                                             ADAMS ANN    81 ",
    "    4  0                                             EVANS KEN    81 ",
    "    5  0                                                          0 ",
    "    6  0                                                          0 ",
    "    7  0                                                          0 ",
    "    8  0                                                          0 ",
    "    9  0                                                          0 ",
    "                               *** TEAM STANDINGS ***",
    "",
    "                                      1  =  23.5",
    "                                      2  =  22",
    "                                      3  =  14.5",
    "                                      4  =  12.5",
    " SUBS AND WEATHER- MARY ROE 555-9876  * HANDICAPS- BOB POE 555-1111",
    "               ** PRESIDENT ** JOHN DOE 555-1234",
    "\f",
    "                               OAK LEAGUE GOLF LEAGUE",
    "                           NEXT WEEK MONDAY JUNE 10",
    "--------------------------------------------------------------------------------",
    "                  TEAM  1                vs.                TEAM  3 ",
    "                  -------               -----               -------",
    "  HDCP    NAME          POINTS   SCORE     HDCP    NAME         POINTS   SCORE",
    "  ----    ----          ------   -----     ----    ----         ------   -----",
    "    9   BAKER TOM                            4   FOX AL",
    "   13   ADAMS ANN                           11   EVANS KEN",
    "          TOTAL PTS. THIS WEEK-                    TOTAL PTS. THIS WEEK- ",
    "          TEAM PTS. TO DATE-  23.5                 TEAM PTS. TO DATE-  14.5",
    "--------------------------------------------------------------------------------",
    "                  TEAM  2                vs.                TEAM  4 ",
    "                  -------               -----               -------",
    "  HDCP    NAME          POINTS   SCORE     HDCP    NAME         POINTS   SCORE",
    "  ----    ----          ------   -----     ----    ----         ------   -----",
    "    0   CLARK JIM                           10   HILL MAX",
    "    8   DAVIS BOB                           17   GRANT LEE",
    "          TOTAL PTS. THIS WEEK-                    TOTAL PTS. THIS WEEK- ",
    "          TEAM PTS. TO DATE-  22                   TEAM PTS. TO DATE-  12.5",
    "                                    ***********",
    "                                    SUBSTITUTES",
    "  NO.    NAME         SCORES   HDCP PTS  NO.    NAME         SCORES   HDCP PTS",
    "  10   ALLEN SUE    85  86  87   7   5   9    IRWIN SUB    90  91  92   12  2",
    "                                 *******************",
    "                                 REGULAR PLAYER LIST",
    "  NO.    NAME         SCORES   HDCP PTS  NO.    NAME         SCORES   HDCP PTS",
    "  2    ADAMS ANN    91  92  93   13  7.5 1    BAKER TOM    87  88  89   9   10",
    "  3    CLARK JIM    77  78  79   0   3   4    DAVIS BOB    86  87  88   8   12",
    "  5    EVANS KEN    89  90  91   11  4   6    FOX AL       82  83  84   4   9",
    "  7    GRANT LEE    95  96  97   17  1   8    HILL MAX     88  89  90   10  6",
    "\f",
});

TEST(SheetGolden, AWholeWeekOnASmallLeague) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  script_week(t.keys);
  ASSERT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.port.bytes, week_sheet);
  EXPECT_EQ(t.row(2), "                        FAIRWICK");
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::finished);
  EXPECT_EQ(t.league.teams.team_points[1], " 23.5");
  EXPECT_EQ(t.league.roster.handicap[1], "9.619998");  // recomputed by the roll-over
}

// A second run in the same program run asks for the same pairs and prints the same sheet.
TEST(SheetGolden, ASecondRunPrintsTheSameSheet) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  script_week(t.keys);
  ASSERT_TRUE(t.run_from(Step::main_menu));
  const auto handicaps = t.league.roster.handicap;
  t.port.bytes.clear();
  t.keys.add("P");
  t.keys.add("y");
  t.keys.type("JUNE 3\rs1\r2\r3\r4\ry");
  t.keys.type("JUNE 10\rS1\r3\r2\r4\r");
  ASSERT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.league.roster.handicap, handicaps);  // nothing new to recompute
  // This week's part now shows the recomputed handicaps; next week's part is the same.
  const std::string heading = "                               OAK LEAGUE GOLF LEAGUE\r\n";
  const auto next_week = week_sheet.rfind(heading);
  ASSERT_NE(t.port.bytes.rfind(heading), 0u);
  EXPECT_EQ(t.port.bytes.substr(t.port.bytes.rfind(heading)), week_sheet.substr(next_week));
  EXPECT_EQ(t.port.bytes.size(), week_sheet.size());
}

// Ten teams of `size`: the pieces of the printout in order, P a pair block, F a form feed,
// S the week summary, L the closing lists.
std::string ten_team_pieces(const std::string& size) {
  TestApp t;
  t.league = fairwick::testing::full_league();
  auto& st = t.league.settings;
  st.team_count = "10";
  st.team_size = size;
  for (int p = 1; p <= league::max_players; ++p) {
    t.league.roster.team_no[p] = p > 80 ? "S" : std::to_string((p - 1) / 8 + 1);
  }
  t.keys.add("y");
  t.keys.type("JULY 1\rS");
  for (int pair = 0; pair < 5; ++pair)
    t.keys.type(std::to_string(2 * pair + 1) + "\r" + std::to_string(2 * pair + 2) + "\r");
  t.keys.add("Y");
  t.keys.type("JULY 8\rS");
  for (int pair = 0; pair < 5; ++pair)
    t.keys.type(std::to_string(pair + 1) + "\r" + std::to_string(pair + 6) + "\r");
  EXPECT_TRUE(t.run_from(Step::print_routine));
  std::string pieces;
  const std::string& b = t.port.bytes;
  for (std::size_t at = 0; at < b.size();) {
    const std::size_t end = b.find("\r\n", at);
    const std::string line = b.substr(at, end - at);
    if (line.find(" vs. ") != std::string::npos) pieces += 'P';
    if (line == "\f") pieces += 'F';
    if (line.find("*** TEAM STANDINGS ***") != std::string::npos) pieces += 'S';
    if (line.find("REGULAR PLAYER LIST") != std::string::npos) pieces += 'L';
    at = end + 2;
  }
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::finished);
  return pieces;
}

TEST(SheetGolden, PageBreaksOfATenTeamLeague) {
  // Five players a team: a page after the fourth pair of each week, none after the fifth.
  EXPECT_EQ(ten_team_pieces("5"), "PPPPFPSFPPPPFPLF");
  // Four players a team: the page ends after the fifth pair instead.
  EXPECT_EQ(ten_team_pieces("4"), "PPPPPFSFPPPPPFLF");
}

// Rows of the empty record (a short line-up, a team never listed) show no mark.
TEST(SheetGolden, EmptyLineupRowsShowNoMark) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  // Every weekly slot holds 0 here: a 0 names no one.
  auto& sheet = t.app.session.sheet;
  sheet.sheet_pass = SheetPass::this_week_more_pairs;
  sheet.pair_first_team = 1;
  sheet.pair_second_team = 2;
  sheet.pair_first_lineup[1] = 2;
  print_pair_block(t.printer, t.league, sheet);
  EXPECT_EQ(t.port.bytes.substr(t.port.bytes.find("   12   ADAMS")),
            crlf({"   12   ADAMS ANN          1.5    93         0                     0      ",
                  "    0                      0                 0                     0      ",
                  "          TOTAL PTS. THIS WEEK-  0                 TOTAL PTS. THIS WEEK-  0 ",
                  "          TEAM PTS. TO DATE-  20                   TEAM PTS. TO DATE-  15.5"}));
}

// A tenth substitute gets a tenth row; a 9-hole league lists its last four scores.
TEST(SheetGolden, ATenthSubstituteAndANineHoleLeague) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  t.league.weekly.sub_player[10] = 10;
  print_week_summary(t.printer, t.league);
  EXPECT_NE(t.port.bytes.find("\r\n    9  0 "), std::string::npos);
  EXPECT_NE(t.port.bytes.find("\r\n   10  6   ALLEN SUE     87" + std::string(38, ' ') + " 0 \r\n"),
            std::string::npos)
      << t.port.bytes;

  t.port.bytes.clear();
  t.league.settings.holes = 9;
  print_player_lists(t.printer, t.league);
  EXPECT_NE(t.port.bytes.find(
                "\r\n  10   ALLEN SUE    84 85 86 87  6   5   9    IRWIN SUB    89 90 91 92  11  2\r\n"),
            std::string::npos)
      << t.port.bytes;
}

// Five substitutes and seven regular players: each list ends with one player alone on the left.
TEST(SheetGolden, AnOddNumberOfPlayersLeavesTheLastOneAloneOnTheLeft) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  auto& r = t.league.roster;
  r.team_no[1] = "S";
  r.team_no[2] = "s";
  r.team_no[3] = "S";
  for (int p : {11, 12}) {
    r.player_name[p] = p == 11 ? "KING ED" : "LANE SID";
    r.team_no[p] = "5";
    r.handicap[p] = "4";
    r.total_points[p] = "3";
    for (int k = 1; k <= league::score_slots; ++k) r.score[p][k] = "80";
  }
  r.player_count = 12;
  print_player_lists(t.printer, t.league);
  const std::string& b = t.port.bytes;
  const std::string heading =
      "  NO.    NAME         SCORES   HDCP PTS  NO.    NAME         SCORES   HDCP PTS\r\n";
  const auto subs = b.find(heading) + heading.size();
  const auto regulars_title = b.find("                                 *******************\r\n");
  // ADAMS and ALLEN, BAKER and CLARK, then IRWIN alone.
  const std::string sub_lines = b.substr(subs, regulars_title - subs);
  EXPECT_EQ(std::count(sub_lines.begin(), sub_lines.end(), '\n'), 3) << sub_lines;
  EXPECT_EQ(sub_lines.substr(sub_lines.rfind("\r\n", sub_lines.size() - 3) + 2),
            "  9    IRWIN SUB    90  91  92   11  2\r\n");
  // DAVIS and EVANS, FOX and GRANT, HILL and KING, then LANE alone.
  const auto regulars = b.find(heading, subs) + heading.size();
  EXPECT_EQ(b.substr(regulars),
            crlf({"  4    DAVIS BOB    86  87  88   7   12  5    EVANS KEN    89  90  91   10  4",
                  "  6    FOX AL       82  83  84   3   9   7    GRANT LEE    95  96  97   15  1",
                  "  8    HILL MAX     88  89  90   9   6   11   KING ED      80  80  80   4   3",
                  "  12   LANE SID     80  80  80   4   3", "\f"}));
}

// The name of this week's row ends before the points: 18 characters on the left and 17 on the
// right still fit; one more pushes the rest of the row onto a line of its own.
TEST(SheetGolden, ALongNamePushesTheRestOfTheRowOn) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  t.league.settings.team_size = "1";
  auto& sheet = t.app.session.sheet;
  sheet.pair_first_lineup[1] = 1;
  sheet.pair_second_lineup[1] = 3;
  const struct {
    const char* left;
    const char* right;
    std::string rows;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQ",
       "    8   ABCDEFGHIJKLMNOPQR 2      89        -1   ABCDEFGHIJKLMNOPQ 0      79\r\n"},
      {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQR",
       "    8   ABCDEFGHIJKLMNOPQRS\r\n" + std::string(26, ' ') +
           " 2      89        -1   ABCDEFGHIJKLMNOPQR\r\n" + std::string(66, ' ') + " 0      79\r\n"},
  };
  for (const auto& c : cases) {
    t.port.bytes.clear();
    t.league.roster.player_name[1] = c.left;
    t.league.roster.player_name[3] = c.right;
    print_pair_block(t.printer, t.league, sheet);
    const std::string& b = t.port.bytes;
    const auto rows = b.find("-----\r\n", b.find("  ----    ----")) + 7;
    EXPECT_EQ(b.substr(rows, b.find("          TOTAL") - rows), c.rows) << c.left;
  }
}

// A team size above ten read from the file: the sheet shows the ten places of a line-up.
TEST(SheetGolden, ATeamSizeAboveTenPrintsTenRows) {
  TestApp t;
  t.league = fairwick::testing::full_league();
  t.league.settings.team_size = "14";
  auto& sheet = t.app.session.sheet;
  for (int r = 1; r <= league::max_team_size; ++r) sheet.pair_first_lineup[r] = r;
  sheet.pair_first_team = 1;
  sheet.pair_second_team = 2;
  for (const SheetPass pass : {SheetPass::this_week_first_pair, SheetPass::next_week_first_pair}) {
    t.port.bytes.clear();
    sheet.sheet_pass = pass;
    print_pair_block(t.printer, t.league, sheet);
    EXPECT_EQ(std::count(t.port.bytes.begin(), t.port.bytes.end(), '\n'), 5 + 10 + 2)
        << static_cast<int>(pass);
    EXPECT_NE(t.port.bytes.find("PLAYER 10"), std::string::npos);
  }
}

// A port that refuses a run of sends, either as a printer that is not ready or as a fault.
struct FailingPort : printing::PrinterPort {
  void send(std::string_view sent) override {
    ++sends;
    if (sends >= fail_from && failures > 0) {
      --failures;
      if (not_ready) throw printing::PrinterNotReady("off line");
      throw Failure("paper fault");
    }
    bytes += sent;
  }
  std::string bytes;
  int sends = 0;
  int fail_from = 0;
  int failures = 0;
  bool not_ready = true;
};

struct FailingPrinterTest : ::testing::Test {
  TestApp t;
  FailingPort port;
  printing::Printer printer{port, [this] { app::printer_not_ready(t.console); }};
  app::App a{t.console, printer, t.league, t.files};
  void SetUp() override { t.league = fairwick::testing::week_league(); }
  bool run(Step first) {
    try {
      app::run(a, first);
      return false;
    } catch (const fairwick::testing::ScriptEnded&) {
      return true;
    }
  }
};

TEST_F(FailingPrinterTest, NotReadyShowsTheMessageAndSendsTheStatementAgain) {
  port.fail_from = 20;  // inside the first pair block
  port.failures = 3;
  script_week(t.keys);
  ASSERT_TRUE(run(Step::main_menu));
  EXPECT_EQ(port.bytes, week_sheet);
  EXPECT_GE(t.keys.elapsed(), 3.0);  // about a second before each new attempt

  // The message stands over the screen while the printer waits.
  TestApp s;
  s.league = fairwick::testing::week_league();
  FailingPort off;
  off.failures = 1;
  printing::Printer pr{off, [&s] { app::printer_not_ready(s.console); }};
  print_week_heading(pr, s.league, s.app.session.sheet);
  EXPECT_EQ(s.row(12), "                          PLEASE TURN ON THE PRINTER");
  EXPECT_EQ(off.bytes, crlf({"                               OAK LEAGUE GOLF LEAGUE",
                             "                           THIS WEEK MONDAY "}));
}

TEST_F(FailingPrinterTest, AnotherFaultGoesBackToThePrintRoutineWithThePassKept) {
  // This week's second pair fails: the print routine, still at pass 1.
  port.fail_from = 14;
  port.failures = 1;
  port.not_ready = false;
  t.keys.add("y");
  t.keys.type("JUNE 3\rs1\r2\r3\r4\r");
  t.keys.hold();
  t.keys.add(" ");  // past the screen that says why the printout stopped
  ASSERT_TRUE(run(Step::print_routine));
  EXPECT_EQ(t.row(2), "                              PRINT ROUTINE");
  EXPECT_EQ(a.session.sheet.sheet_pass, SheetPass::this_week_more_pairs);

  // Next week's first pair fails: the next run resumes at next week's pairs.
  t.keys.add("y");
  t.keys.type("JUNE 3\rs1\r2\r3\r4\r");
  ASSERT_TRUE(run(Step::print_routine));
  ASSERT_EQ(a.session.sheet.sheet_pass, SheetPass::next_week_first_pair);
  port.failures = 1;
  port.fail_from = port.sends + 1;  // next week's heading
  t.keys.type("Y");                 // the closing question
  t.keys.type("JUNE 10\rS1\r3\r");
  t.keys.hold();
  t.keys.add(" ");
  t.keys.type("y");
  t.keys.type("JUNE 10\rs");
  ASSERT_TRUE(run(Step::closing_question));
  EXPECT_EQ(a.session.sheet.sheet_pass, SheetPass::next_week_first_pair);
  EXPECT_EQ(t.row(1), "                                  NEXT WEEKS");
  EXPECT_EQ(t.row(2), "                             FIRST PAIR OF TEAMS");
}

}  // namespace
}  // namespace fairwick::weekly
