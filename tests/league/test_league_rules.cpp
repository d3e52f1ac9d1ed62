// Rules that several screens share: the team size value as read, every handicap at once, the
// points to date of players and teams, and the two net scores.
#include <gtest/gtest.h>

#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

TEST(LeagueRules, ReadingTheLeagueSetsTheTeamSizeValue) {
  League lg;
  parse_league(fairwick::testing::small_league_file, lg);
  EXPECT_EQ(lg.settings.team_size, "4");
  EXPECT_EQ(lg.settings.team_size.single(), 4);

  League odd;
  std::string file = fairwick::testing::small_league_file;
  file.replace(file.find(",4,"), 3, ",X,");
  parse_league(file, odd);
  EXPECT_EQ(odd.settings.team_size.single(), 0);
}

TEST(LeagueRules, EveryHandicapOfTheRosterIsRecomputed) {
  League lg;
  parse_league(fairwick::testing::small_league_file, lg);
  lg.roster.handicap[1] = lg.roster.handicap[2] = "0";
  lg.roster.handicap[3] = "7";  // beyond the roster: left alone
  lg.roster.score[3] = lg.roster.score[1];
  update_every_handicap(lg);
  EXPECT_EQ(lg.roster.handicap[1], "14.42");
  EXPECT_EQ(lg.roster.handicap[2], "5.011998");
  EXPECT_EQ(lg.roster.handicap[3], "7");
}

TEST(LeagueRules, PointsToDateOfPlayersAndTeams) {
  const struct {
    const char* to_date;
    float week;
    const char* player;  // without the sign blank
    const char* team;    // with it
  } cases[] = {
      {"12", 3.5f, "15.5", " 15.5"}, {" 20", 7, "27", " 27"},       {"", 0, "0", " 0"},
      {"-2", 1, "-1", "-1"},         {"X", 2.25f, "2.25", " 2.25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(added_points(c.to_date, c.week), c.player) << c.to_date;
    EXPECT_EQ(added_team_points(c.to_date, c.week), c.team) << c.to_date;
  }
}

TEST(LeagueRules, TheNetScoreAsReportedAndAsShownBesideTheHandicap) {
  League lg;
  lg.set_players(2);
  lg.roster.score[1][score_slots] = "45";
  lg.roster.handicap[1] = "12.8";
  EXPECT_EQ(net_score(lg, 1), 33);
  EXPECT_EQ(shown_net_score(lg, 1), 33);
  // A handicap past the whole numbers of single precision shows rounded, and so does its net.
  lg.roster.score[2][score_slots] = "0";
  lg.roster.handicap[2] = "123456789.5";
  EXPECT_EQ(net_score(lg, 2), -123456789);
  EXPECT_EQ(shown_net_score(lg, 2), -123456792);
  EXPECT_EQ(shown_net_score(lg, -1), 0);
}

}  // namespace
}  // namespace fairwick::league
