// Main menu "7": the team number prompt, the listing with its marks and totals, the update of
// the team points, and a short team leading to the add flow.
#include <gtest/gtest.h>

#include "support/expect_rows.hpp"
#include "support/harness.hpp"
#include "weekly/week_fixture.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {
namespace {

using app::Step;
using fairwick::testing::TestApp;

struct TeamListingTest : ::testing::Test {
  TestApp t;
  void SetUp() override { t.league = fairwick::testing::week_league(); }
  Step run_step() { return team_listing(t.app); }
};

TEST_F(TeamListingTest, MembersByHandicapWithTheirMarksAndTheTotals) {
  auto& w = t.league.weekly;
  w.sub_player[3] = 9;
  w.sub_for[3] = 8;
  w.did_not_play[1] = 7;
  t.keys.type("4\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  expect_rows(t, 1,
              {
                  "",
                  "                                   TEAM  4",
                  "                                ***********",
                  "                   HDCP       NAME          POINTS   SCORE",
                  "",
                  "                    9        HILL MAX          0      SUB 3",
                  "                    15       GRANT LEE         .5     DNP",
                  "",
                  "                            TOTAL PTS. THIS WEEK-  .5",
                  "                            TEAM PTS. TO DATE-  8",
                  "",
                  "                           (V) VIEW OTHER TEAMS",
                  "",
                  "                           (U) UPDATE TEAM POINTS",
              });
  EXPECT_EQ(t.row(23), "                             ENTER FOR MAIN MENU");
  EXPECT_EQ(t.bg(2).substr(34, 6), "333333");
  EXPECT_EQ(t.bg(23).substr(29, 19), std::string(19, '3'));
  EXPECT_EQ(t.app.session.sheet.team_lineup[4][1], 8);
  EXPECT_EQ(t.app.session.sheet.team_lineup[4][2], 7);
  EXPECT_EQ(t.app.session.sheet.team_week_points[4], .5f);
}

TEST_F(TeamListingTest, UnmarkedMembersShowTheirLatestScore) {
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(6), "                    8        BAKER TOM         2       89");
  EXPECT_EQ(t.row(7), "                    12       ADAMS ANN         1.5     93");
}

TEST_F(TeamListingTest, BadTeamNumbersAreAskedAgain) {
  // Silently: below "1" as text, no leading digit, not whole; with a message above the count.
  t.keys.type("\r0\r05\rX\r.5\r1.5\r1E-1\r5\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(1), "                           DISPLAY TEAM AND HDCP.");
  EXPECT_EQ(t.row(2), "                   ****************************************");
  const char* asked[] = {"", "0", "05", "X", ".5", "1.5", "1E-1", "5"};
  for (int r = 3; r <= 10; ++r)
    EXPECT_EQ(t.row(r), fairwick::testing::trimmed(std::string(29, ' ') + "ENTER TEAM NO.? " + asked[r - 3]))
        << r;
  expect_rows(t, 11,
              {
                  "",
                  "                             TEAM NUMBER TO LARGE",
                  "",
                  "                             ENTER TEAM NO.?",
              });
  t.keys.type("3\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(2), "                                   TEAM  3");
}

TEST_F(TeamListingTest, EachUpdateAddsTheWeekOnceMoreThenViewAnother) {
  t.keys.type("1\ruU");
  t.keys.add("v");
  t.keys.type("2\r\r");
  EXPECT_EQ(run_step(), Step::main_menu);
  EXPECT_EQ(t.league.teams.team_points[1], " 27");  // 20 and twice 3.5
  EXPECT_EQ(t.league.teams.team_points[2], " 15.5");
}

TEST_F(TeamListingTest, AShortTeamLeadsToTheAddFlow) {
  t.league.roster.team_no[2] = "S";
  for (const char* answer : {"\r", "100\r"}) {
    t.keys.type("1\r");
    t.keys.type(answer);
    EXPECT_EQ(run_step(), Step::add_one_player) << answer;
    EXPECT_EQ(t.row(1), "");  // the screen is cleared for the add flow
  }
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(6), "                   TEAM 1 HAS NOT BEEN ASSIGNED 2 PLAYERS");
  EXPECT_EQ(t.row(8), "                              PRESS ENTER?");
  // A number written differently from the players' team numbers names no team.
  t.keys.type("2.0\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(6), "                   TEAM 2.0 HAS NOT BEEN ASSIGNED 2 PLAYERS");
}

TEST_F(TeamListingTest, OnlyTheFirstMembersAreListedAndCounted) {
  t.league.roster.team_no[5] = "1";  // EVANS KEN, after BAKER and ADAMS in roster order
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(8), "");
  EXPECT_EQ(t.row(9), "                            TOTAL PTS. THIS WEEK-  3.5");
}

TEST_F(TeamListingTest, ATeamCountTheTablesCannotHoldIsSaidOnce) {
  for (const char* count : {"13", "0", "2.5", "X"}) {
    TestApp s;
    s.league = fairwick::testing::week_league();
    s.league.settings.team_count = count;
    s.keys.add("x");
    EXPECT_EQ(team_listing(s.app), Step::main_menu) << count;
    EXPECT_EQ(s.row(11), "            THE NUMBER OF TEAMS MUST BE A WHOLE NUMBER FROM 1 TO 12");
    EXPECT_TRUE(s.keys.empty());
  }
}

// A team size above the line-up's ten never reaches outside the tables.
TEST_F(TeamListingTest, ALargeTeamSizeStaysInsideTheLineup) {
  auto& lg = t.league;
  lg.settings.team_size = "12";
  for (int p = 11; p <= 22; ++p) {
    lg.roster.player_name[p] = "EXTRA " + std::to_string(p);
    lg.roster.team_no[p] = "1";
  }
  lg.roster.player_count = 22;
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(6), "                    0        EXTRA 11          0");
  EXPECT_EQ(t.row(15), "                    12       ADAMS ANN         1.5     93");
  EXPECT_EQ(t.row(16), "");
  EXPECT_EQ(t.app.session.sheet.team_lineup[1][10], 2);
}

// Through the chain: the short team's add flow takes one player, the review follows, then the
// main menu; the team is whole when listed again.
TEST_F(TeamListingTest, AShortTeamIsCompletedThroughTheAddFlow) {
  t.league.roster.team_no[2] = "S";
  t.keys.type("1\r\rnew one\r");
  for (int k = 1; k <= 16; ++k) t.keys.type("0\r");
  t.keys.type("90\r91\r92\r93\r1\r");
  t.keys.type("2\r");  // the review's answer
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(23), "                              ENTER YOUR CHOICE");
  EXPECT_EQ(t.league.players(), 11);
  EXPECT_EQ(t.league.roster.player_name[11], "NEW ONE");
  EXPECT_EQ(t.league.roster.team_no[11], "1");
  t.keys.type("7");
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.row(6).substr(29, 9), "BAKER TOM");
  EXPECT_EQ(t.row(7).substr(29, 7), "NEW ONE");
  EXPECT_EQ(t.row(7).substr(55), "93");
  EXPECT_EQ(t.app.session.sheet.team_lineup[1][2], 11);
}

// Main menu "7" in the middle of a roll-over still shows the totals and the choices.
TEST_F(TeamListingTest, TheMenuListingNeverJoinsARollOver) {
  t.app.session.sheet.sheet_pass = SheetPass::next_week_first_pair;
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(9), "                            TOTAL PTS. THIS WEEK-  3.5");
  EXPECT_EQ(t.row(23), "                             ENTER FOR MAIN MENU");
  t.keys.add("x");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::next_week_first_pair);
}

// A deleted player leaves the line-ups; the last player keeps his place under his new number.
TEST_F(TeamListingTest, LineupsFollowADeletionThroughTheSearch) {
  t.league.roster.team_no[8] = "S";
  t.league.roster.team_no[10] = "4";  // ALLEN SUE, the last player, now leads team 4
  t.keys.type("1\r");
  t.keys.add("v");
  t.keys.type("4\r");
  t.keys.add("\r");
  t.keys.type("2adams\rdx");  // main menu "2", the search, "D", any key
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.league.players(), 9);
  const auto& lineup = t.app.session.sheet.team_lineup;
  EXPECT_EQ(lineup[1][1], 1);
  EXPECT_EQ(lineup[1][2], 0);
  EXPECT_EQ(lineup[4][1], 2);
  EXPECT_EQ(lineup[4][2], 7);
  t.keys.type("7");
  t.keys.type("4\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.row(6).substr(29, 9), "ALLEN SUE");
  EXPECT_EQ(t.app.session.sheet.team_lineup[4][1], 2);
}

}  // namespace
}  // namespace fairwick::weekly
