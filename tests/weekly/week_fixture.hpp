// A small league for the week's tests: four teams of two, two substitutes (one written "s").
#pragma once

#include <string>

#include "league/league.hpp"

namespace fairwick::testing {

// Builds the same league afresh on each call, so a test can change its own copy without touching
// another's. Settings come first, then the players, numbered from 1 in table order, then the
// player count and the team points. Expected rows and totals in the tests are worked out from
// these values, so a change here shifts them.
inline league::League week_league() {
  using namespace league;
  League lg;
  auto& s = lg.settings;
  s.league_name = "OAK LEAGUE";
  s.league_day = "MONDAY";
  s.team_count = "4";
  s.team_size = "2";
  s.holes = 18;
  s.course_par = 72;
  s.handicap_method = 20;
  s.president = "JOHN DOE 555-1234";
  s.sub_coordinator = "MARY ROE 555-9876";
  s.handicapper = "BOB POE 555-1111";
  const struct {
    const char* name;
    const char* team;
    const char* handicap;
    int base;  // the newest scores run base, base+1, base+2 ...
    float week;
    const char* total;
  } players[] = {
      {"BAKER TOM", "1", "8.2", 80, 2, "10"},   {"ADAMS ANN", "1", "12.8", 84, 1.5, "7.5"},
      {"CLARK JIM", "2", "-0.5", 70, 0, "3"},   {"DAVIS BOB", "2", "7", 79, 3, "12"},
      {"EVANS KEN", "3", "10", 82, 1, "4"},     {"FOX AL", "3", "3.1", 75, 2.5, "9"},
      {"GRANT LEE", "4", "15.4", 88, 0.5, "1"}, {"HILL MAX", "4", "9.9", 81, 0, "6"},
      {"IRWIN SUB", "S", "11.2", 83, 4, "2"},   {"ALLEN SUE", "s", "6", 78, 3.5, "5"},
  };
  int p = 0;
  for (const auto& pl : players) {
    ++p;
    auto& r = lg.roster;
    r.player_name[p] = pl.name;
    r.team_no[p] = pl.team;
    r.handicap[p] = pl.handicap;
    r.week_points[p] = pl.week;
    r.total_points[p] = pl.total;
    // Slots 1 to 10 hold "0" and the run starts at slot 11: base 80 gives 80 there and 89 in slot
    // 20, the score the listing test expects for player 1.
    for (int k = 1; k <= score_slots; ++k) r.score[p][k] = k <= 10 ? "0" : std::to_string(pl.base + k - 11);
  }
  lg.set_players(p);
  const char* team_points[] = {"", " 20", " 15.5", " 11", " 8"};
  for (int t = 1; t <= 4; ++t) lg.teams.team_points[t] = team_points[t];
  for (int t = 5; t <= max_teams; ++t) lg.teams.team_points[t] = "0";
  return lg;
}

}  // namespace fairwick::testing
