// The roster's rules without a screen.
#include <gtest/gtest.h>

#include "league/roster_rules.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

TEST(RosterRules, ANewScoreEntersTheNewestSlot) {
  PlayerRoster r;
  // The slots hold 50 to 69, each a different number. After the push the 50 has dropped out, each
  // other score is one slot lower, and slot 20 is free for the new one.
  for (int k = 1; k <= score_slots; ++k) r.score[1][k] = std::to_string(49 + k);
  push_score(r, 1, "41");
  EXPECT_EQ(r.score[1][1], "51");
  EXPECT_EQ(r.score[1][19], "69");
  EXPECT_EQ(r.score[1][20], "41");
  push_score(r, 101, "1");  // outside the table: nothing happens
}

TEST(RosterRules, PointsToDate) {
  const struct {
    const char* total;
    float week;
    const char* expected;
  } cases[] = {
      {"10", 3, "13"}, {"10", 2.5f, "12.5"}, {"", 4, "4"}, {"2", -6, "-4"}, {"-4", 1, "-3"}, {"S", 0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(added_points(c.total, c.week), c.expected) << c.total << " + " << c.week;
}

// The text is judged by its value, so letters and an empty text count like a zero, and ".5" is
// still a score.
TEST(RosterRules, NoScoreIsAnyTextThatReadsAsZero) {
  for (const char* s : {"0", "", "S", " 0", "0.0"}) EXPECT_TRUE(no_score(s)) << s;
  for (const char* s : {"1", " 72", ".5"}) EXPECT_FALSE(no_score(s)) << s;
}

// Player 10 takes number 3, so entries naming 10 must become 3. Those naming the deleted 3 have to
// go first, or the two could no longer be told apart.
TEST(RosterRules, DeletingMovesTheLastPlayerWithHisWeekAndRenumbersTheEntries) {
  League lg = testing::full_league();
  lg.set_players(10);
  lg.roster.week_points[3] = 7;
  lg.roster.week_points[10] = 2;
  auto& w = lg.weekly;
  w.sub_player[1] = 10;
  w.sub_for[1] = 4;
  w.sub_player[2] = 8;
  w.sub_for[2] = 3;  // the deleted player's pair goes whole
  w.sub_player[3] = 9;
  w.sub_for[3] = 6;
  // The list is read from index 1: 3 goes, 5 moves up and 10 becomes 3, which leaves 5, 3, 0.
  w.low_net = {0, 3, 5, 10, 0};
  const std::string name10 = lg.roster.player_name[10];
  delete_player(lg, 3);
  EXPECT_EQ(lg.players(), 9);
  EXPECT_EQ(lg.roster.player_name[3], name10);
  EXPECT_EQ(lg.roster.week_points[3], 2);
  EXPECT_EQ(w.sub_player[1], 3);
  EXPECT_EQ(w.sub_for[1], 4);
  EXPECT_EQ(w.sub_player[2], 9);
  EXPECT_EQ(w.sub_for[2], 6);
  EXPECT_EQ(w.sub_player[3], 0);
  EXPECT_EQ(w.sub_for[3], 0);
  // The entries after him close up instead of ending the list at a 0.
  EXPECT_EQ(w.low_net[1], 5);
  EXPECT_EQ(w.low_net[2], 3);
  EXPECT_EQ(w.low_net[3], 0);

  delete_player(lg, 9);  // the last player only shortens the roster
  EXPECT_EQ(lg.players(), 8);
  // Neither 0 nor 9 is a player now that eight are left, so both calls must change nothing.
  delete_player(lg, 0);
  delete_player(lg, 9);
  EXPECT_EQ(lg.players(), 8);
}

// The lowest number wins: "sm" fits players 4 and 9 and gives 4. An empty prefix fits the first
// player, but with no players there is nothing to find.
TEST(RosterRules, PrefixSearch) {
  League lg;
  lg.set_players(9);
  lg.roster.player_name[4] = "SMALL";
  lg.roster.player_name[9] = "SMITH";
  lg.roster.player_name[1] = "ADAMS";
  EXPECT_EQ(find_by_prefix(lg, "sm"), 4);
  EXPECT_EQ(find_by_prefix(lg, "smi"), 9);
  EXPECT_EQ(find_by_prefix(lg, "smithson"), std::nullopt);
  EXPECT_EQ(find_by_prefix(lg, ""), 1);
  EXPECT_EQ(find_by_prefix(League{}, ""), std::nullopt);
}

TEST(RosterRules, NetScoresAndBands) {
  League lg;
  lg.roster.score[1][20] = "80";
  lg.roster.handicap[1] = "12.6";
  // The handicap is rounded down before it is taken off: 80 - 12 = 68.
  EXPECT_EQ(net_score(lg, 1), 68);
  EXPECT_EQ(low_net_bands(18), (std::vector<std::pair<int, int>>{{66, 72}}));
  EXPECT_EQ(low_net_bands(9), (std::vector<std::pair<int, int>>{{26, 36}}));
  // 27 gets the bands of both 9 and 18, in ascending order.
  EXPECT_EQ(low_net_bands(27), (std::vector<std::pair<int, int>>{{26, 36}, {66, 72}}));
}

// The value decides and not the spelling, so "1E1" passes as 10 and "1E-1" fails as a fraction.
// Text after the number, as in "4X", spoils it. Counts go up to 12, sizes only up to 10.
TEST(RosterRules, TeamCountsAndSizes) {
  for (const char* ok : {"1", "04", " 12 ", "1E1", "+3"}) EXPECT_TRUE(team_count_ok(ok)) << ok;
  for (const char* bad : {"0", "13", "1.5", "1E-1", "4X", "", "S", "-2"})
    EXPECT_FALSE(team_count_ok(bad)) << bad;
  EXPECT_TRUE(team_size_ok("10"));
  EXPECT_FALSE(team_size_ok("11"));
}

}  // namespace
}  // namespace fairwick::league
