// Where a search leads: main menu "5" goes round from search to score and back, main menu "2"
// and its result menu keep showing the player found; a player added from the team listing.
#include <gtest/gtest.h>

#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "storage/league_file.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;

constexpr const char* score_title = "                            ADD NEW SCORE TO PLAYER";
constexpr const char* search_again = "                           (S) SEARCH FOR ANOTHER PLAYER";
constexpr const char* jones_line = "    2        JONES AL         0    0    0    0         3.5         5";

struct SearchRouteTest : testing::SmallLeagueTest {};

TEST_F(SearchRouteTest, TheScoreRoundGoesFromEachSearchStraightToTheScore) {
  t.keys.add("5");
  t.keys.type("smi\r77\rC");
  t.keys.type("jon\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.league.roster.score[1][20], "77");
  EXPECT_EQ(t.row(1), score_title);
  EXPECT_EQ(t.row(7), jones_line);

  // A name not found and "S": the next search of the round still leads to the score.
  t.keys.type("q\rC");
  t.keys.type("zed\rs");
  t.keys.type("smi\r");
  EXPECT_TRUE(t.run_from({Step::add_next_score, 2}));
  EXPECT_EQ(t.row(1), score_title);
  EXPECT_EQ(t.row(7).substr(0, 23), "    1        SMITH JOHN");
}

TEST_F(SearchRouteTest, FromTheResultMenuTheNextSearchShowsThePlayerAgain) {
  t.keys.add("2");
  t.keys.type("smi\ra");
  t.keys.type("q\rC");
  t.keys.type("jon\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.row(7), jones_line);
  EXPECT_EQ(t.row(9), search_again);
}

TEST_F(SearchRouteTest, ANewPlayerTakesTheNameTyped) {
  t.keys.type("new\r");
  testing::type_record(t.keys);
  t.keys.type("2\r");
  EXPECT_TRUE(t.run_from(Step::add_one_player));
  EXPECT_EQ(t.league.roster.player_name[3], "NEW");
}

}  // namespace
}  // namespace fairwick::roster
