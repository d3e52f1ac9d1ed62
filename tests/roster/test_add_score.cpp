// The add-score screen: the new score, the follow-up menu, the handicap and the points.
#include <gtest/gtest.h>

#include "league/handicap.hpp"
#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"
#include "text/numbers.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;

// The follow-up menu as it stands on the screen, blank lines included. Tests compare it from the
// row where it begins, row 5 after a new score and row 8 below a new rating.
const std::vector<std::string> menu_lines = {"                          C   CHANGE ANOTHER PLAYER",
                                             "",
                                             "                          M   MAIN MENU",
                                             "",
                                             "                          R   REVIEW all LISTINGS",
                                             "",
                                             "                          U   UPDATE this HANDICAP",
                                             "",
                                             "                          E   ENTER POINTS"};

// FIRST has one score, 80, in slot 20 and "0" in the others. SECOND has all twenty, 50 to 69, so
// slot k holds 49 + k and any shift of the slots can be seen. His handicap of 14.9 is set by hand
// and does not follow from his scores, so a recomputation shows as well.
struct AddScoreTest : ::testing::Test {
  TestApp t;
  const app::Next second{Step::add_score, 2};  // the score screen of player 2
  std::vector<std::string> fifty_to_69;
  void SetUp() override {
    t.league = testing::empty_league();
    testing::add_player(t.league, "FIRST", {"80"});
    for (int s = 50; s <= 69; ++s) fifty_to_69.push_back(std::to_string(s));
    testing::add_player(t.league, "SECOND", fifty_to_69, "14.9", "2", "10");
  }
};

// No keys are given, so the run stops at the score prompt with the screen complete.
TEST_F(AddScoreTest, TheScreen) {
  EXPECT_TRUE(t.run_from(second));
  EXPECT_EQ(t.row(1), "                            ADD NEW SCORE TO PLAYER");
  // The title has 23 letters and blanks; the coloured block adds one cell on either side.
  EXPECT_EQ(t.bg(1).substr(27, 25), std::string(25, '3'));
  expect_rows(t, 2,
              {
                  "                   ****************************************",
                  "                            PLAYER TO BE CHANGED",
                  "                              ***************",
                  "    NO.       PLAYER NAME           SCORES            PTS         HDCP",
              });
  // Only slots 17 to 20 are listed, and the handicap of 14.9 shows as 14.
  EXPECT_EQ(t.row(7), "    2        SECOND           66   67   68   69        10          14");
  expect_rows(t, 12,
              {
                  "                                 <Q> TO ESCAPE",
                  "",
                  "                             INPUT NEW ROUND SCORE.?",
              });
}

// The scores move down one slot and the oldest drops out: slot 1 goes from 50 to 51, slot 19 from
// 68 to 69, and slot 20 takes the 41.
TEST_F(AddScoreTest, ANewScoreEntersTheNewestSlot) {
  t.keys.type("41\r");
  EXPECT_TRUE(t.run_from(second));
  const auto& slots = t.league.roster.score[2];
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(slots[k], std::to_string(50 + k)) << k;
  EXPECT_EQ(slots[20], "41");
  EXPECT_EQ(t.league.roster.handicap[2], "14.9") << "only U recomputes it";
  EXPECT_EQ(t.row(1), "    NO.       PLAYER NAME           SCORES            PTS         HDCP");
  EXPECT_EQ(t.row(3), "    2        SECOND           67   68   69   41        10          14");
  EXPECT_EQ(t.row(4), "");
  expect_rows(t, 5, menu_lines);

  // An empty answer is not refused like a Q: it enters as an empty score. The 80 moves to slot 19,
  // and the newest column of the listing stays blank.
  TestApp empty;
  empty.league = t.league;
  empty.keys.type("\r");
  EXPECT_TRUE(empty.run_from({Step::add_score, 1}));
  EXPECT_EQ(empty.league.roster.score[1][20], "");
  EXPECT_EQ(empty.league.roster.score[1][19], "80");
  EXPECT_EQ(empty.row(3), "    1        FIRST            0    0    80             0           10");
}

// Q must leave all twenty slots alone. The screen is not cleared either, so the menu is written
// below the prompt and not from row 5.
TEST_F(AddScoreTest, QLeavesTheScoresAndTheScreen) {
  for (const std::string q : {"q", "Q"}) {
    TestApp s;
    s.league = t.league;
    s.keys.type(q + "\r");
    EXPECT_TRUE(s.run_from(second));
    EXPECT_EQ(s.league.roster.score[2], t.league.roster.score[2]);
    // The menu follows the prompt; the last item's line end on row 24 scrolled the screen once.
    EXPECT_EQ(s.row(1), "                   ****************************************");
    EXPECT_EQ(s.row(6), "    2        SECOND           66   67   68   69        10          14");
    // The prompt was written on row 14 and stands on row 13 after the scroll, with the typed
    // letter still behind it.
    EXPECT_EQ(s.row(13), "                             INPUT NEW ROUND SCORE.? " + q);
    EXPECT_EQ(s.row(15), "                          C   CHANGE ANOTHER PLAYER");
    EXPECT_EQ(s.row(23), "                          E   ENTER POINTS");
    EXPECT_EQ(s.row(24), "");
  }
}

// Points are entered twice without leaving the menu: the total runs 10 + 3 + 2 = 15, while
// week_points keeps only the last entry, 2.
TEST_F(AddScoreTest, PointsAreAddedToThePointsToDate) {
  t.keys.type("q\re3\re2\r");
  EXPECT_TRUE(t.run_from(second));
  EXPECT_EQ(t.league.roster.week_points[2], 2);
  EXPECT_EQ(t.league.roster.total_points[2], "15");
  EXPECT_EQ(t.row(3), "    2        SECOND           66   67   68   69        15          14");
  expect_rows(t, 5, menu_lines);

  // An empty total counts as 0, so 4 gives 4; a negative entry takes points away, 1 - 3 = -2; an
  // empty answer adds nothing and leaves 12.
  const struct {
    const char* total;
    const char* typed;
    const char* after;
  } cases[] = {{"10", "2.5", "12.5"}, {"", "4", "4"}, {"1", "-3", "-2"}, {"12", "", "12"}};
  for (const auto& c : cases) {
    TestApp s;
    s.league = t.league;
    s.league.roster.total_points[2] = c.total;
    // Q passes over the score prompt, so only the points can change the player. The menu takes E
    // as a single key without Enter, and the characters after it are already the answer.
    s.keys.type(std::string("q\rE") + c.typed + "\r");
    EXPECT_TRUE(s.run_from(second));
    EXPECT_EQ(s.league.roster.total_points[2], c.after) << c.total << " + " << c.typed;
  }
}

// An answer that is not a number is asked for again. The first prompt is indented, but the
// repeated one begins at the left edge, below the message.
TEST_F(AddScoreTest, ThePointsPrompt) {
  t.keys.type("41\rEx\r");
  EXPECT_TRUE(t.run_from(second));
  EXPECT_EQ(t.row(15), "                              ENTER POINTS ? x");
  EXPECT_EQ(t.row(17), "Redo from start");
  EXPECT_EQ(t.row(18), "ENTER POINTS ?");
}

// The method number in the settings decides which calculation U runs, so both kinds are tried on
// the same scores.
TEST_F(AddScoreTest, UpdateThisHandicap) {
  for (const float method : {20.0f, 13.0f}) {
    TestApp s;
    s.league = t.league;
    s.league.settings.handicap_method = method;
    s.keys.type("q\ru");
    EXPECT_TRUE(s.run_from(second));
    // The expected handicap comes from calling the calculation directly on a copy. The test thus
    // checks that the screen picks the right one for the method, not the formula itself.
    league::League expected = t.league;
    expected.settings.handicap_method = method;
    if (method == 20) league::best10_of_20(expected, 2);
    if (method == 13) league::best10_of_13(expected, 2);
    EXPECT_EQ(s.league.roster.handicap[2], expected.roster.handicap[2]) << method;
    // Without this check a U that did nothing could pass unnoticed if the calculation happened to
    // return the old figure.
    EXPECT_NE(s.league.roster.handicap[2], "14.9") << method;
    EXPECT_EQ(s.row(1), "                               ***************");
    EXPECT_EQ(s.row(2), "                              PLAYERS NEW RATING");
    EXPECT_EQ(s.bg(2).substr(29, 20), std::string(20, '3'));
    EXPECT_EQ(s.row(3), "                               ***************");
    EXPECT_EQ(s.row(4), "    NO.       PLAYER NAME           SCORES            PTS         HDCP");
    // The row shows the playing handicap, not the stored one. Its text brings its own leading
    // blank, so the literal below has one blank fewer before it than the other row checks.
    const std::string shown = text::number_text_double(league::playing_handicap(expected.roster.handicap[2]));
    EXPECT_EQ(s.row(6), "    2        SECOND           66   67   68   69        10         " + shown);
    expect_rows(s, 8, menu_lines);
  }
}

// These are the keys that leave the screen. U and E are absent because they come back to the menu.
// Small and capital letters act alike, and the two keys tried that are not on the menu, x and
// Enter, lead to the main menu like M.
TEST_F(AddScoreTest, WhereTheMenuLeads) {
  const struct {
    std::string key;
    Step next;
  } cases[] = {{"C", Step::search_player},  {"c", Step::search_player}, {"R", Step::player_listing},
               {"r", Step::player_listing}, {"M", Step::main_menu},     {"x", Step::main_menu},
               {"\r", Step::main_menu}};
  for (const auto& c : cases) {
    TestApp s;
    s.league = t.league;
    s.keys.type("q\r");
    s.keys.add(c.key);
    // The direct call returns the step that would come next without running it.
    EXPECT_EQ(add_score(s.app, 2), c.next) << c.key;
  }
}

// The three letters "sec" are enough to find SECOND, and the 77 typed next already answers the
// score prompt.
TEST_F(AddScoreTest, FromTheMainMenuASearchLeadsStraightHere) {
  t.keys.type("5sec\r77\rR");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.league.roster.score[2][20], "77");
  // "R" lists the roster below the score screen without clearing it first.
  EXPECT_EQ(t.row(25), "                              ENTER YOUR CHOICE?");
}

TEST_F(AddScoreTest, TheScoreAndThePointsAreSaved) {
  // One script goes the whole way: search, new score, 3 points, back to the main menu and out with
  // saving.
  t.keys.type("5sec\r77\rE3\rMxs");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  league::League back;
  league::parse_league(t.files.files[league::league_file_name], back);
  ASSERT_EQ(back.players(), 2);
  // In the saved file the slots have moved, 50 giving way to 51, and the points are 10 + 3 = 13.
  // The handicap is still 14.9 because U was not pressed, and the other player is unchanged.
  EXPECT_EQ(back.roster.score[2][1], "51");
  EXPECT_EQ(back.roster.score[2][20], "77");
  EXPECT_EQ(back.roster.total_points[2], "13");
  EXPECT_EQ(back.roster.handicap[2], "14.9");
  EXPECT_EQ(back.roster.score[1][20], "80");
}

}  // namespace
}  // namespace fairwick::roster
