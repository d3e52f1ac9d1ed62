// The statistics printout: its golden bytes, and what follows when the printer fails.
#include <gtest/gtest.h>

#include "setup/setup.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::setup {
namespace {

using fairwick::testing::small_league_file;
using fairwick::testing::TestApp;

// Scores 61 to 80: twenty two-digit scores fill 60 columns.
void add_player(league::League& lg, const char* name, const char* points, const char* handicap) {
  // Slots count from 1, so the next free one is the count plus one. The count is raised here too,
  // which makes the order of the calls decide the printed player number.
  const int p = lg.players() + 1;
  lg.roster.player_count = static_cast<float>(p);
  lg.roster.player_name[p] = name;
  for (int k = 1; k <= league::score_slots; ++k) lg.roster.score[p][k] = std::to_string(60 + k);
  lg.roster.total_points[p] = points;
  lg.roster.handicap[p] = handicap;
  lg.roster.team_no[p] = "1";
}

// Each score is followed by a blank, the last one too, which makes 20 times 3 columns.
const std::string scores_61_to_80 = "61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 ";

// A line holds 80 columns, and an item that does not fit starts a new one. After 60 columns of
// scores, ",POINTS-125,HDCP-" reaches column 77 and " 12 " would need 81. With 5 points the text
// ends in column 75 and "-1 " still fits. With 1234567 points column 75 is reached before
// ",HDCP-", so the break comes there. Handicaps are rounded down: 12.7 prints as 12 and -.4 as -1.
const std::string golden =
    "\r\n"
    " 1  SMITH JOHN\r\n"
    "0 0 0 0 0 0 0 0 92 88 95 90 85 99 87 91 93 89 86 94 ,POINTS-12,HDCP- 14 \r\n"
    "\r\n"
    " 2  JONES AL\r\n"
    "80 80 80 80 80 80 80 79 79 79 0 0 0 0 0 0 0 0 0 0 ,POINTS-3.5,HDCP- 5 \r\n"
    "\r\n"
    " 3  WIDE POINTS\r\n" +
    scores_61_to_80 +
    ",POINTS-125,HDCP-\r\n"  // the handicap does not fit behind column 77
    " 12 \r\n"
    "\r\n"
    " 4  NARROW POINTS\r\n" +
    scores_61_to_80 +
    ",POINTS-5,HDCP--1 \r\n"
    "\r\n"
    " 5  WIDER POINTS\r\n" +
    scores_61_to_80 + ",POINTS-1234567\r\n" + ",HDCP- 12 \r\n";

// Two players from the small league and three with points of different widths, added in the order
// in which the golden text numbers them.
struct StatisticsTest : ::testing::Test {
  TestApp t;
  void SetUp() override {
    league::parse_league(small_league_file, t.league);
    add_player(t.league, "WIDE POINTS", "125", "12.7");
    add_player(t.league, "NARROW POINTS", "5", "-.4");
    add_player(t.league, "WIDER POINTS", "1234567", "12.7");
  }
};

TEST_F(StatisticsTest, ThreeLinesPerPlayerThenTheMenu) {
  const std::string before = league::format_league(t.league);
  t.keys.add("p");
  // The p is the single key queued, so the printout has to return to the menu without waiting for
  // another.
  EXPECT_TRUE(t.run_from(Step::setup_utilities));
  EXPECT_EQ(t.port.bytes, golden);
  EXPECT_EQ(t.row(2), "                              SET-UP UTILITIES");
  EXPECT_EQ(league::format_league(t.league), before) << "nothing changes";
}

TEST_F(StatisticsTest, NothingForAnEmptyRoster) {
  // No league is loaded, so there are no players, and not even a line end may be sent.
  TestApp empty;
  EXPECT_EQ(statistics_printout(empty.app), Step::setup_utilities);
  EXPECT_EQ(empty.port.bytes, "");
}

TEST_F(StatisticsTest, ScoresFillingTheLineAndAHugeHandicap) {
  TestApp m;
  add_player(m.league, "FULL LINE", "0", "10.5");
  // Replaces the two-digit scores with 100 to 119: 20 times 4 columns fill the line exactly.
  for (int k = 1; k <= league::score_slots; ++k) m.league.roster.score[1][k] = std::to_string(99 + k);
  // 1E+300 is beyond a float, and the largest float is printed in its place. Its 14 columns do not
  // fit behind column 75, so it goes to the next line.
  add_player(m.league, "HUGE", "0", "1E+300");
  EXPECT_EQ(statistics_printout(m.app), Step::setup_utilities);
  EXPECT_EQ(m.port.bytes,
            "\r\n"
            " 1  FULL LINE\r\n"
            "100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119 \r\n"
            ",POINTS-0,HDCP- 10 \r\n"  // the scores end in column 80: one line end, no empty line
            "\r\n"
            " 2  HUGE\r\n" +
                scores_61_to_80 + ",POINTS-0,HDCP-\r\n 3.402823E+38 \r\n");
}

TEST_F(StatisticsTest, NotReadyIsRetriedByThePrinter) {
  // No key is queued, so the three refused sends must be repeated without asking, and the text may
  // not have gaps or doubled parts.
  t.port.not_ready_sends = 3;
  EXPECT_EQ(statistics_printout(t.app), Step::setup_utilities);
  EXPECT_EQ(t.port.bytes, golden);
}

TEST_F(StatisticsTest, AFailureSaysWhyAndPrintsAgainOnAKey) {
  // The first send fails and the script ends after P, which leaves the message on the screen with
  // nothing printed.
  t.port.failing_sends = 1;
  t.keys.add("P");
  EXPECT_TRUE(t.run_from(Step::setup_utilities));
  expect_rows(t, 1,
              {
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "                         THE PRINTOUT HAS BEEN STOPPED",
                  "",
                  "",
                  "          PRINTER FAULT",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "                   PRESS ESC TO RETURN TO THE SET-UP MENU",
                  "                   OR ANY OTHER KEY TO PRINT AGAIN FROM PLAYER 1",
                  "",
              });
  // Columns 25 to 55: the 29 letters of the message with one blank on either side.
  EXPECT_EQ(t.bg(8).substr(24, 31), std::string(31, '3'));
  EXPECT_EQ(t.port.bytes, "");

  TestApp again;
  again.league = t.league;
  again.port.failing_sends = 1;
  again.keys.add("P");
  // One failure was set and has been used up, so the second attempt goes through and gives the
  // complete text.
  again.keys.add(" ");
  EXPECT_TRUE(again.run_from(Step::setup_utilities));
  EXPECT_EQ(again.port.bytes, golden);
  EXPECT_EQ(again.row(2), "                              SET-UP UTILITIES");
}

TEST_F(StatisticsTest, AFailingPrinterUntilEscape) {
  // More failures than the keys can use up. An attempt ends at its first failed send, so P, Enter
  // and p take one each, and Escape then returns to the menu without another attempt.
  t.port.failing_sends = 1000;
  t.keys.add("P");
  t.keys.add("\r");
  t.keys.add("p");
  t.keys.add("\x1b");
  EXPECT_TRUE(t.run_from(Step::setup_utilities));
  EXPECT_EQ(t.port.failing_sends, 997) << "three attempts, one per key";
  EXPECT_EQ(t.port.bytes, "");
  EXPECT_EQ(t.row(2), "                              SET-UP UTILITIES");
  EXPECT_EQ(t.row(22), "                              ENTER YOUR CHOICE");
}

TEST_F(StatisticsTest, EscapeAtThePrinterMessageThenAtTheReason) {
  // Enough refusals to keep the printer unready for as long as the script runs.
  t.port.not_ready_sends = 1000000;
  t.keys.add("P");
  t.keys.add("\x1b");  // gives up waiting for the printer
  EXPECT_TRUE(t.run_from(Step::setup_utilities));
  EXPECT_EQ(t.row(11), "          PRINTOUT ABANDONED AT THE PRINTER MESSAGE");
  t.keys.add("\x1b");
  // The first run ended at the reason with its keys used up, so the screen is called directly to
  // try Escape on it.
  EXPECT_EQ(statistics_stopped(t.app, {}), Step::setup_utilities);
  EXPECT_EQ(t.port.bytes, "");
}

// Takes everything but the `fail_at`-th statement, which fails once.
struct FailOncePort : printing::PrinterPort {
  void send(std::string_view sent) override {
    // Counting comes before the comparison, so statements are numbered from 1 and a fail_at of 0
    // fails none. The throw comes before the text is added, so a failed statement leaves nothing
    // in bytes. The count goes on afterwards, which lets the next attempt pass.
    if (++sends == fail_at)
      throw Failure("paper out: the printer reports a paper fault on its line, please load paper");
    bytes += sent;
  }
  int fail_at = 0;
  int sends = 0;
  std::string bytes;
};

TEST_F(StatisticsTest, AFailurePartWayPrintsAgainFromPlayerOne) {
  for (const bool print_again : {false, true}) {
    TestApp m;
    m.league = t.league;
    FailOncePort port;
    port.fail_at = 4;  // player 2's first line
    printing::Printer printer{port, nullptr};
    // A second app is put together around the failing port; it borrows the console, league and
    // files of m, which must outlive it.
    app::App a{m.console, printer, m.league, m.files};
    m.keys.add("P");
    if (print_again) m.keys.add("y");
    // app::run is called without the harness, so the end of the script arrives as an exception
    // here.
    EXPECT_THROW(app::run(a, Step::setup_utilities), fairwick::testing::ScriptEnded);
    if (!print_again) {
      // The reason is shown in capitals and wrapped between words onto a second row.
      EXPECT_EQ(m.row(11), "          PAPER OUT: THE PRINTER REPORTS A PAPER FAULT ON ITS LINE,");
      EXPECT_EQ(m.row(12), "          PLEASE LOAD PAPER");
      // Player 1's three statements got through. The cut keeps the line end of his last line, and
      // leaves out the empty line of player 2, which was the statement that failed.
      EXPECT_EQ(port.bytes, golden.substr(0, golden.find("\r\n\r\n 2") + 2));
    } else {
      EXPECT_EQ(m.row(2), "                              SET-UP UTILITIES");
      EXPECT_EQ(port.bytes, golden.substr(0, golden.find("\r\n\r\n 2") + 2) + golden)
          << "player 1 again, then all";
    }
  }
}

}  // namespace
}  // namespace fairwick::setup
