// The weekly sheet's working values: formed by the team listing and the print dialogue, read
// by the printed sheet. Only remembered for this run.
#pragma once

#include <array>
#include <string>

#include "league/league.hpp"
#include "league/roster_rules.hpp"

namespace fairwick::app {

using Lineup = league::Slots<float, league::max_team_size>;

struct SheetWork {
  float sheet_pass = 0;  // 0 this week's first pair ... 4 run finished

  // Formed each time a team is listed: its members in ascending handicap order, and the
  // sum of their week's points.
  league::Slots<Lineup, league::max_teams> team_lineup{};
  league::Slots<float, league::max_teams> team_week_points{};

  // The pair being entered, and how many pairs of the week are printed.
  float week_pair_count = 0;
  std::string match_date;
  float pair_first_team = 0;
  float pair_second_team = 0;
  Lineup pair_first_lineup{};
  Lineup pair_second_lineup{};

  // After player `deleted` was removed and player `last` took his number: tables that name
  // players follow the roster.
  void renumber_after_delete(int deleted, int last) {
    for (auto& row : team_lineup) {
      for (float& p : row) p = league::renumbered(p, deleted, last);
    }
    for (auto* row : {&pair_first_lineup, &pair_second_lineup}) {
      for (float& p : *row) p = league::renumbered(p, deleted, last);
    }
  }
};

}  // namespace fairwick::app
