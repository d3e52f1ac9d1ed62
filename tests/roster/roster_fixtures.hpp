// Leagues built for the roster screens' tests, and the keys that enter a player's record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/league.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"

namespace fairwick::roster::testing {

// A test on the small league of the league file: SMITH JOHN and JONES AL.
struct SmallLeagueTest : ::testing::Test {
  fairwick::testing::TestApp t;
  void SetUp() override { league::parse_league(fairwick::testing::small_league_file, t.league); }
};

// An 18-hole league, par 72, best 10 of 20, without players.
inline league::League empty_league(float holes = 18, float method = 20) {
  league::League lg;
  lg.settings.league_name = "TEST LEAGUE";
  lg.settings.team_count = "2";
  lg.settings.team_size = "2";
  lg.settings.holes = holes;
  lg.settings.course_par = 72;
  lg.settings.handicap_method = method;
  return lg;
}

// Adds a player whose slots 1 to 20 hold `scores` (the last one the newest; missing older
// slots "0"); returns his number.
inline int add_player(league::League& lg, const std::string& name, const std::vector<std::string>& scores,
                      const std::string& handicap = "10", const std::string& team = "1",
                      const std::string& points = "0") {
  const int p = lg.players() + 1;
  auto& r = lg.roster;
  lg.set_players(p);
  r.player_name[p] = name;
  const int first = league::score_slots - static_cast<int>(scores.size()) + 1;
  for (int k = 1; k <= league::score_slots; ++k) r.score[p][k] = k < first ? "0" : scores[k - first];
  r.handicap[p] = handicap;
  r.team_no[p] = team;
  r.total_points[p] = points;
  return p;
}

// The keys of one player's record: 16 empty older scores, the four newest, the team.
inline void type_record(fairwick::testing::ScriptedKeys& keys, const std::string& team = "1") {
  for (int k = 1; k <= 16; ++k) keys.type("\r");
  keys.type("90\r88\r85\r87\r" + team + "\r");
}

}  // namespace fairwick::roster::testing
