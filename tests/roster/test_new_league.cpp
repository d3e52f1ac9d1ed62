// A new league: the confirmation, the settings with their refusals, the player entry, the review.
#include <gtest/gtest.h>

#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;
using testing::type_record;

// Answers the ten settings questions in the order they are asked, then the player count. The
// confirmation key is not included, so a caller adds "y" first, and the players typed afterwards
// must match the count given here.
void type_settings(fairwick::testing::ScriptedKeys& keys, const std::string& players) {
  keys.type("friday league\rfri\r4\r2\r18\r72\r20\rann 555\rbob 556\rcy 557\r" + players + "\r");
}

// Each test starts from a league that already holds data, so a test can tell what a new league
// replaces from what it leaves.
struct NewLeagueTest : ::testing::Test {
  TestApp t;
  void SetUp() override { league::parse_league(fairwick::testing::small_league_file, t.league); }
};

// With no key in the script the run stops at the question, which lets its rows be checked.
TEST_F(NewLeagueTest, AnyKeyButYesLeavesTheLeagueAlone) {
  EXPECT_TRUE(t.run_from(Step::new_league));
  expect_rows(t, 1,
              {
                  "                  YOU HAVE INDICATED THAT YOU WISH",
                  "                     TO START A NEW PLAYER LIST",
                  "",
                  "                         ENTER YOUR CHOICE Y/N",
              });
  // The formatted text stands for the whole league, so a change to any saved value would show in
  // the comparison.
  const std::string before = league::format_league(t.league);
  for (const std::string key : {"N", "n", "\r", "1"}) {
    TestApp s;
    league::parse_league(fairwick::testing::small_league_file, s.league);
    s.keys.add(key);
    // Called directly rather than through run_from, so the returned step and the cleared screen
    // are seen before the main menu draws over them.
    EXPECT_EQ(start_new_league(s.app), Step::main_menu) << key;
    EXPECT_EQ(league::format_league(s.league), before) << key;
    EXPECT_EQ(s.row(1), "") << "the screen is cleared";
  }
}

// The rows echo each answer as typed, while the names and contacts are stored in capitals. The
// script ends after the tenth setting, so the run stops at the player count.
TEST_F(NewLeagueTest, SettingsInOrder) {
  t.keys.add("y");
  t.keys.type("friday league\rfri\r4\r2\r18\r72\r20\rann 555\rbob 556\rcy 557\r");
  EXPECT_TRUE(t.run_from(Step::new_league));
  expect_rows(t, 1,
              {
                  "      ENTER LEAGUE NAME? friday league",
                  "    ENTER DAY OF LEAGUE? fri",
                  "    ENTER THE NUMBER OF TEAMS? 4",
                  "         ENTER TEAM SIZE? 2",
                  "   ENTER LEAGUE SIZE 18 OR 9 HOLES? ? 18",
                  "   ENTER COURSE PAR FOR LEAGUE SIZE of 18 OR 9 HOLES (72?,36?) ? 72",
                  " ENTER HANDICAP METHOD BEST 10 OF LAST 13 OR 20? ? 20",
                  " ENTER LEAGUE PRESIDENT AND PHONE NO.? ann 555",
                  " ENTER SUBSTITUTE COORDINATOR AND PHONE NO.? bob 556",
                  " ENTER HANDICAPER AND PHONE NO.? cy 557",
                  "   HOW MANY PLAYERS ARE TO BE LISTED ?",
                  "?",
              });
  const auto& s = t.league.settings;
  EXPECT_EQ(s.league_name, "FRIDAY LEAGUE");
  EXPECT_EQ(s.league_day, "FRI");
  EXPECT_EQ(s.team_count, "4");
  EXPECT_EQ(s.team_size, "2");
  EXPECT_EQ(s.holes, 18);
  EXPECT_EQ(s.course_par, 72);
  EXPECT_EQ(s.handicap_method, 20);
  EXPECT_EQ(s.president, "ANN 555");
  EXPECT_EQ(s.sub_coordinator, "BOB 556");
  EXPECT_EQ(s.handicapper, "CY 557");
}

// Counts the tables cannot hold, a handicap method other than 13 or 20 and a player count
// outside 1 to 100 (or not whole) are asked again with the same prompt.
TEST_F(NewLeagueTest, AnswersThatAreAskedAgain) {
  t.keys.add("Y");
  // After name and day, the team count refuses 0, 13, 1.5 and S and takes 04. The team size
  // refuses 11 and 0 and takes 10. Then come 9 holes and par 36, the handicap method refuses 12, 0
  // and 21 and takes 13, and the last three Enters leave the contacts empty.
  t.keys.type("x\rx\r0\r13\r1.5\rS\r04\r11\r0\r10\r9\r36\r12\r0\r21\r13\r\r\r\r");
  t.keys.type("0\r101\r2.5\r-1\r1\r");
  EXPECT_TRUE(t.run_from(Step::new_league));
  const auto& s = t.league.settings;
  // An accepted count is kept as the text typed, leading zero included.
  EXPECT_EQ(s.team_count, "04");
  EXPECT_EQ(s.team_size, "10");
  EXPECT_EQ(s.holes, 9);
  EXPECT_EQ(s.handicap_method, 13);
  // Of the five answers 0, 101, 2.5, -1 and 1 just the last is taken, and the count is already
  // stored when the first name is asked for.
  EXPECT_EQ(t.league.roster.player_count, 1);
  EXPECT_EQ(t.row(1), "PLAYER");  // the player entry has begun
  EXPECT_EQ(t.row(3), " 1");
  EXPECT_EQ(t.row(5), "PLAYERS NAME?");
}

// A refused answer stays on its row and the prompt comes again on the next, so every refusal moves
// the later questions down by one. The handicap method, the seventh question, is on row 8 here
// because the team count was refused once.
TEST_F(NewLeagueTest, RefusalRowsOfTheSettings) {
  t.keys.add("y");
  t.keys.type("a\rb\r13\r4\r2\r18\r72\r21\r20\r");
  EXPECT_TRUE(t.run_from(Step::new_league));
  EXPECT_EQ(t.row(3), "    ENTER THE NUMBER OF TEAMS? 13");
  EXPECT_EQ(t.row(4), "    ENTER THE NUMBER OF TEAMS? 4");
  expect_rows(t, 8,
              {
                  " ENTER HANDICAP METHOD BEST 10 OF LAST 13 OR 20? ? 21",
                  " ENTER HANDICAP METHOD BEST 10 OF LAST 13 OR 20? ? 20",
                  " ENTER LEAGUE PRESIDENT AND PHONE NO.?",
              });
}

// The ten settings fill rows 1 to 10. This question takes two rows, prompt and answer, so after
// the refusals on rows 12 and 14 the third asking waits on row 16.
TEST_F(NewLeagueTest, ThePlayerCountQuestionIsAskedAgain) {
  t.keys.add("y");
  t.keys.type("a\rb\r4\r2\r18\r72\r20\rp\rs\rh\r0\r2.5\r");
  EXPECT_TRUE(t.run_from(Step::new_league));
  expect_rows(t, 11,
              {
                  "   HOW MANY PLAYERS ARE TO BE LISTED ?",
                  "? 0",
                  "   HOW MANY PLAYERS ARE TO BE LISTED ?",
                  "? 2.5",
                  "   HOW MANY PLAYERS ARE TO BE LISTED ?",
                  "?",
              });
}

// Slots 1 to 16 may be left empty and are stored as "0". An empty answer, a 0 or a non-number in
// slots 17 to 20 sends the entry back to 17, and the values of the last pass replace the earlier
// ones.
TEST_F(NewLeagueTest, ARecordNeedsTheFourNewestScores) {
  t.keys.type("\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r");  // 1 to 16 left empty
  t.keys.type("90\r88\r\r");                        // 19 left empty
  t.keys.type("91\r0\rS\r");                        // 17 again, 18 as "0", then 17 as "S"
  t.keys.type("92\r93\r94\r95\rs\r");
  // Set to a nonzero value so that the 0 expected below shows that entering a record clears the
  // week's points.
  t.league.roster.week_points[1] = 4;
  enter_player_record(t.app, 1);
  const auto& r = t.league.roster;
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(r.score[1][k], "0") << k;
  EXPECT_EQ(r.score[1][17], "92");
  EXPECT_EQ(r.score[1][18], "93");
  EXPECT_EQ(r.score[1][19], "94");
  EXPECT_EQ(r.score[1][20], "95");
  EXPECT_EQ(r.team_no[1], "s");
  EXPECT_EQ(r.total_points[1], "0");
  EXPECT_EQ(r.week_points[1], 0);
  EXPECT_EQ(r.handicap[1], "18.26");  // (92+93+94+95)*.96/4 + .5 - 72
  // The message after 19 left empty, after 18 as "0" and after 17 as "S"; each time 17 follows.
  const std::string message = "                  YOU MUST ENTER MIN. LAST FOUR SCORES";
  // The title and the first sixteen scores have scrolled off the top by now, so row 1 is the first
  // answer for score 17.
  expect_rows(t, 1,
              {
                  "? 90",
                  "SCORE #  18",
                  "? 88",
                  "SCORE #  19",
                  "?",
                  message.c_str(),
                  "SCORE #  17",
                  "? 91",
                  "SCORE #  18",
                  "? 0",
                  message.c_str(),
                  "SCORE #  17",
                  "? S",
                  message.c_str(),
                  "SCORE #  17",
                  "? 92",
              });
  // Row 16 holds the last answer for score 17. Scores 18 to 20 take two rows each, 17 to 22, which
  // puts the team question on row 23.
  EXPECT_EQ(t.row(23), "     TEAM NO. OR S FOR SUB? s");
  EXPECT_EQ(t.row(24), "");
}

TEST_F(NewLeagueTest, TheRecordScreen) {
  t.keys.type("\r\r");
  // The record entry runs without run_from here, so the end of the script reaches the test as an
  // exception while score 3 is being asked for.
  EXPECT_THROW(enter_player_record(t.app, 1), fairwick::testing::ScriptEnded);
  // Placed at column 26 it does not fit, so it starts the next row.
  expect_rows(t, 1,
              {
                  "",
                  "ENTER LAST TWENTY SCORES              (MIN. FOUR BEGINNING AT #17)",
                  "",
                  "SCORE #  1",
                  "?",
                  "SCORE #  2",
              });
  EXPECT_EQ(t.row(8), "SCORE #  3");
}

// From the main menu: three players, one of them typed in quotes with a comma in his name.
void type_three_players(fairwick::testing::ScriptedKeys& keys) {
  // The main menu's "1" chooses the new league and "y" confirms it. The three names that follow
  // must agree with the "3" given to type_settings.
  keys.add("1");
  keys.add("y");
  type_settings(keys, "3");
  keys.type("smith\r");
  type_record(keys, "1");
  // The quotes keep the comma inside the name and are not stored with it.
  keys.type("\"DOE, JOHN\"\r");
  type_record(keys, "2");
  keys.type("roe\r");
  type_record(keys, "s");
}

TEST_F(NewLeagueTest, ThreePlayersAreReviewed) {
  type_three_players(t.keys);
  EXPECT_TRUE(t.run_from(Step::main_menu));
  expect_rows(t, 1,
              {
                  "    NO.       PLAYER NAME           SCORES            PTS         HDCP",
                  "",
                  "    1        SMITH            90   88   85   87        0           12",
                  "    2        DOE, JOHN        90   88   85   87        0           12",
                  "    3        ROE              90   88   85   87        0           12",
                  "",
                  "                                END OF FILE",
                  "   TYPE 1 TO RE-DO PLAYER LIST",
                  "        2 TO RETURN TO MENU",
                  "?",
              });
  // The scores 90, 88, 85 and 87 add up to 350, and 350*.96/4 + .5 - 72 is 12.5. The review shows
  // 12, yet the roster keeps the fraction.
  EXPECT_EQ(t.league.roster.handicap[2], "12.5");
}

TEST_F(NewLeagueTest, TheNewLeagueIsSaved) {
  // Both values are planted before the new league is entered: the team points must survive it,
  // while the week's points of player 2 must go back to 0.
  t.league.teams.team_points[3] = "7.5";
  t.league.roster.week_points[2] = 6;
  type_three_players(t.keys);
  t.keys.type("2\rxs");  // back to the menu, then the exit routine saves
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.league.settings.team_size.single(), 2);
  EXPECT_EQ(t.league.roster.week_points[2], 0);
  const std::string saved = t.files.files[league::league_file_name];
  league::League back;
  league::parse_league(saved, back);
  EXPECT_EQ(back.players(), 3);
  EXPECT_EQ(back.roster.player_name[2], "DOE, JOHN");
  EXPECT_EQ(back.roster.team_no[3], "s");
  EXPECT_EQ(back.roster.score[1][20], "87");
  EXPECT_EQ(back.roster.score[1][1], "0");
  EXPECT_EQ(back.settings.league_name, "FRIDAY LEAGUE");
  EXPECT_EQ(back.settings.team_count, "4");
  EXPECT_EQ(back.settings.handicapper, "CY 557");
  EXPECT_EQ(back.teams.team_points[3], "7.5") << "team points stay";
  // Formatting the league read back gives the same bytes, so nothing in the file is lost or
  // altered by reading it.
  EXPECT_EQ(saved, league::format_league(back));
  // A name with a comma is written in quotes, otherwise the comma would split it into two fields.
  // The 0 after it is the player's first score.
  EXPECT_NE(saved.find("\r\n\"DOE, JOHN\",0,"), std::string::npos) << saved;
}

TEST_F(NewLeagueTest, TheReviewOffersTheWholeLeagueAgain) {
  type_three_players(t.keys);
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  // The confirmation again, on the cleared screen.
  EXPECT_EQ(t.row(1), "                  YOU HAVE INDICATED THAT YOU WISH");
  EXPECT_EQ(t.row(4), "                         ENTER YOUR CHOICE Y/N");

  // Answers other than 1, an empty one included, go on to the main menu.
  for (const std::string answer : {"2", "0", ""}) {
    TestApp s;
    type_three_players(s.keys);
    s.keys.type(answer + "\r");
    EXPECT_TRUE(s.run_from(Step::main_menu));
    EXPECT_EQ(s.row(2), "                        FAIRWICK") << answer;
  }
  // Choosing 1 is not enough to start over: the confirmation is asked again, and "n" there leads
  // to the main menu.
  TestApp no;
  type_three_players(no.keys);
  no.keys.type("1\rn");
  EXPECT_TRUE(no.run_from(Step::main_menu));
  EXPECT_EQ(no.row(2), "                        FAIRWICK");

  // "Y" asks every setting again, then a list of one player.
  TestApp again;
  type_three_players(again.keys);
  again.keys.type("1\rY");
  again.keys.type("second\rsat\r2\r1\r9\r36\r13\rp\rs\rh\r1\rzed\r");
  type_record(again.keys);
  EXPECT_TRUE(again.run_from(Step::main_menu));
  EXPECT_EQ(again.league.settings.league_name, "SECOND");
  // The three players of the first list no longer count once a list of one is entered.
  EXPECT_EQ(again.league.players(), 1);
  // The same four scores against par 36 give 84.5 - 36 = 48.5, shown as 48, so the handicap
  // follows the newly entered par.
  EXPECT_EQ(again.row(3), "    1        ZED              90   88   85   87        0           48");
}

}  // namespace
}  // namespace fairwick::roster
