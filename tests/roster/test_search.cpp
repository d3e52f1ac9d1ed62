// The search screen, its result menu, deleting, and the name lookup of the weekly entries.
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

// Scripted keys drive the search screen, and the tests check the rows shown, the step returned and
// the league afterwards. Keys must be queued before a call, because the screens read them from the
// script. A direct call leaves its last screen to be read, while run_from goes on through the
// following steps until the keys run out. Players are numbered from 1: SMITH JOHN is 1 and JONES
// AL is 2, so deleting 1 makes Jones number 1.
struct SearchTest : testing::SmallLeagueTest {};

TEST_F(SearchTest, AMatchShowsThePlayerAndTheResultMenu) {
  t.keys.type("jon\r");
  t.keys.add("r");
  EXPECT_EQ(search_player(t.app), Step::main_menu);
  expect_rows(t, 1,
              {
                  "                               SEARCH FOR PLAYER",
                  "                    ****************************************",
                  "           TYPE THE NAME OF THE PLAYER THAT YOU ARE SEARCHING FOR ? jon",
                  "",
                  "    NO.       PLAYER NAME           SCORES            PTS         HDCP",
              });
  // Part of a name in lower case is enough to find Jones. His slots 11 to 20 are zero, and the
  // file's handicap 5.011998 is shown as 5.
  EXPECT_EQ(t.row(7), "    2        JONES AL         0    0    0    0         3.5         5");
  EXPECT_EQ(t.row(9), "                           (S) SEARCH FOR ANOTHER PLAYER");
  EXPECT_EQ(t.row(15), "                           (A) ADD NEW SCORE TO PLAYER");
}

TEST_F(SearchTest, ResultKeysAndTheDirectRouteToAScore) {
  const struct {
    std::string key;
    Step next;
    int player;  // handed to the next screen
  } keys[] = {{"a", Step::add_score, 1},
              {"S", Step::search_player, 0},
              {"d", Step::delete_player, 1},
              {"\r", Step::main_menu, 0}};
  for (const auto& k : keys) {
    TestApp s;
    league::parse_league(fairwick::testing::small_league_file, s.league);
    // An empty name finds player 1, which is why a and d hand on 1, while S and Enter hand on 0.
    s.keys.type("\r");
    s.keys.add(k.key);
    const app::Next next = search_player(s.app);
    EXPECT_EQ(next, k.next) << k.key;
    EXPECT_EQ(next.player(), k.player) << k.key;
  }
  // No result key is queued: a match goes straight on to the score entry.
  t.keys.type("SMITH\r");
  const app::Next next = search_for_score(t.app);
  EXPECT_EQ(next, Step::add_next_score);
  EXPECT_EQ(next.player(), 1);
}

TEST_F(SearchTest, NotFoundSelectsNoPlayer) {
  // After a match A and d act on the player; after a miss they lead to the main menu, and d
  // deletes nobody.
  for (const std::string key : {"A", "d", "x"}) {
    TestApp s;
    league::parse_league(fairwick::testing::small_league_file, s.league);
    s.keys.type("ZED\r");
    s.keys.add(key);
    EXPECT_EQ(search_player(s.app), Step::main_menu) << key;
    EXPECT_EQ(s.row(6), "                        NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM");
    EXPECT_EQ(s.league.players(), 2);
  }
}

TEST_F(SearchTest, DeleteMovesTheLastPlayer) {
  t.keys.type("SMITH\r");
  t.keys.add("D");
  t.keys.add(" ");
  EXPECT_TRUE(t.run_from(Step::search_player));
  EXPECT_EQ(t.league.players(), 1);
  EXPECT_EQ(t.league.roster.player_name[1], "JONES AL");
  EXPECT_EQ(t.row(2), "                        FAIRWICK");  // the main menu after the key
}

TEST_F(SearchTest, TheWeeksLineupsFollowADeletion) {
  auto& sheet = t.app.session.sheet;
  // Places count from 1, so the leading 0 is filler. Deleting player 1 sets his place to 0 and
  // turns the 2 of Jones into 1.
  sheet.team_lineup[1] = {0, 1, 2};
  sheet.pair_first_lineup = {0, 2};
  t.keys.add(" ");
  EXPECT_TRUE(t.run_from({Step::delete_player, 1}));
  EXPECT_EQ(t.league.roster.player_name[1], "JONES AL");
  EXPECT_EQ(sheet.team_lineup[1][1], 0);
  EXPECT_EQ(sheet.team_lineup[1][2], 1);
  EXPECT_EQ(sheet.pair_first_lineup[1], 1);
}

TEST_F(SearchTest, TheDeletionIsSaved) {
  t.keys.add("2");
  t.keys.type("SMITH\r");
  t.keys.add("D");
  t.keys.add(" ");
  t.keys.type("xs");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  // Read back from the stored file and not from t.league, so the check covers what was written.
  league::League back;
  league::parse_league(t.files.files[league::league_file_name], back);
  ASSERT_EQ(back.players(), 1);
  EXPECT_EQ(back.roster.player_name[1], "JONES AL");
  EXPECT_EQ(back.roster.team_no[1], "S");
  EXPECT_EQ(back.roster.score[1][1], "80");
  EXPECT_EQ(back.roster.total_points[1], "3.5");
}

TEST_F(SearchTest, TheLookupHandsBackThePlayerOrLeaves) {
  EXPECT_EQ(find_player(t.app, "jones"), 2);

  t.keys.add("s");
  t.keys.type("smith\r");
  EXPECT_EQ(find_player(t.app, "nobody"), 1);

  // With no player to return, A makes the lookup throw Leave, which carries the next step out to
  // the caller.
  t.keys.add("A");
  try {
    find_player(t.app, "nobody");
    FAIL() << "the lookup should have left";
  } catch (const app::Leave& leave) {
    EXPECT_EQ(leave.next, Step::main_menu);
  }
}

}  // namespace
}  // namespace fairwick::roster
