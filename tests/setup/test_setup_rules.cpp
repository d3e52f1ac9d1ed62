// The set-up utilities' rules without a screen.
#include <gtest/gtest.h>

#include "league/roster_rules.hpp"
#include "league/setup_rules.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

TEST(SetupRules, ScoresAHandicapStandsFor) {
  const struct {
    const char* handicap;
    float par;
    const char* score;
  } cases[] = {
      {"10.5", 72, " 86"},                     // 86.008
      {"4", 36, " 41"},                        // 41.808
      {"30", 72, " 106"},                      // 106.288
      {"14.42", 72, " 90"}, {"0", 36, " 37"},  // 37.648
      {"", 72, " 75"},                         // no handicap counts as 0: 75.088
      {"-40", 36, "-3"},    // -4.16 + 0.208: the sign stays, the part behind the point goes
      {"-36", 36, " "},     // .208: nothing is left in front of the point, which reads as no score
      {"1E+10", 72, " 1"},  // an exponent text is cut at its point too
  };
  for (const auto& c : cases) EXPECT_EQ(handicap_score(c.handicap, c.par), c.score) << c.handicap;
}

TEST(SetupRules, ParForRebuiltScores) {
  // 18 holes mean 72 and 9 holes mean 36, whatever the course par says. With another number of
  // holes the par decides: up to 40 gives 36, and above that, as with 40.5, it gives 72.
  const struct {
    float holes, course_par, par;
  } cases[] = {
      {18, 36, 72}, {9, 72, 36}, {0, 36, 36}, {0, 40, 36}, {12, 40.5f, 72}, {27, 54, 72}, {0, 0, 36},
  };
  for (const auto& c : cases) {
    LeagueSettings s;
    s.holes = c.holes;
    s.course_par = c.course_par;
    EXPECT_EQ(rebuild_par(s), c.par) << c.holes << " holes, par " << c.course_par;
  }
}

TEST(SetupRules, KeepLastFourScores) {
  League lg = fairwick::testing::full_league();
  // Shortens the roster without clearing the slots behind it, so player 3 still has scores that
  // must survive.
  lg.set_players(2);
  lg.roster.handicap[1] = "10.5";
  lg.roster.handicap[2] = "30";
  keep_last_four_scores(lg);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(lg.roster.score[1][k], "0") << k;
  for (int k = 17; k <= 20; ++k) {
    EXPECT_EQ(lg.roster.score[1][k], " 86") << k;
    EXPECT_EQ(lg.roster.score[2][k], " 106") << k;
  }
  EXPECT_EQ(lg.roster.score[3][1], "74") << "players beyond the roster are left alone";
}

TEST(SetupRules, Resets) {
  League lg = fairwick::testing::full_league();
  // Fewer teams than the 12 slots of the table, so teams 9 to 12 show that the reset stops at the
  // count.
  lg.settings.team_count = "8";
  lg.set_players(3);
  zero_team_points(lg);
  zero_player_points(lg);
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(lg.teams.team_points[t], "0") << t;
  for (int t = 9; t <= 12; ++t) EXPECT_EQ(lg.teams.team_points[t], "40.5") << t;
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(lg.roster.total_points[p], "0") << p;
  EXPECT_EQ(lg.roster.total_points[4], "4");

  for (const char* count : {"99", "S", ""}) {  // a count the table cannot hold, or none
    League other = fairwick::testing::full_league();
    other.settings.team_count = count;
    zero_team_points(other);
    // 99 is held to the 12 slots, which are all zeroed. S and the empty text give no number, so no
    // team is touched.
    const char* expected = std::string(count) == "99" ? "0" : "40.5";
    for (int t = 1; t <= 12; ++t) EXPECT_EQ(other.teams.team_points[t], expected) << count;
  }
}

TEST(SetupRules, CourseParHolesAndMethod) {
  const struct { float par, holes; } cases[] = {{27, 9}, {40, 9}, {41, 18}, {76, 18}, {40.5f, 12}};
  // The second argument is the number of holes so far, which comes back when the par lies between
  // 40 and 41.
  for (const auto& c : cases) EXPECT_EQ(holes_for_par(c.par, 12), c.holes) << c.par;
  // Both ends of 27 to 76 belong to the range, and fractions inside it are allowed.
  for (float ok : {27.0f, 40.5f, 76.0f}) EXPECT_TRUE(course_par_ok(ok)) << ok;
  for (float bad : {26.0f, 26.9f, 76.1f, 77.0f}) EXPECT_FALSE(course_par_ok(bad)) << bad;
  EXPECT_TRUE(handicap_method_ok(13));
  EXPECT_TRUE(handicap_method_ok(20));
  for (float bad : {10.0f, 19.0f, 0.0f, 13.5f}) EXPECT_FALSE(handicap_method_ok(bad)) << bad;
}

}  // namespace
}  // namespace fairwick::league
