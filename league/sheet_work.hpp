// The weekly sheet's working values: formed by the team listing and the print dialogue, read
// by the printed sheet. Only remembered for this run, in the session; they need only the
// league's records.
#pragma once

#include <array>
#include <string>

#include "league/league.hpp"
#include "league/roster_rules.hpp"

namespace fairwick::league {

// Where a weekly sheet run stands; each week's first and last pair move it on by one.
enum class SheetPass {
  this_week_first_pair,  // also before any run
  this_week_more_pairs,
  next_week_first_pair,  // this week printed: the closing question, the roll-over, next week's first pair
  next_week_more_pairs,
  finished,
};

inline SheetPass next_pass(SheetPass pass) {
  return pass == SheetPass::finished ? pass : static_cast<SheetPass>(static_cast<int>(pass) + 1);
}

// Whether this week's pairs are being printed, with their points and marks.
inline bool is_this_week(SheetPass pass) {
  return pass == SheetPass::this_week_first_pair || pass == SheetPass::this_week_more_pairs;
}

using Lineup = Slots<int, max_team_size>;  // player numbers, 0 for none

struct SheetWork {
  SheetPass sheet_pass = SheetPass::this_week_first_pair;

  // Formed each time a team is listed: its members in ascending handicap order, and the
  // sum of their week's points.
  Slots<Lineup, max_teams> team_lineup{};
  Slots<float, max_teams> team_week_points{};

  // The pair being entered, and how many pairs of the week are printed.
  int week_pair_count = 0;
  std::string match_date;
  int pair_first_team = 0;
  int pair_second_team = 0;
  Lineup pair_first_lineup{};
  Lineup pair_second_lineup{};

  // After player `deleted` was removed and player `last` took his number: tables that name
  // players follow the roster.
  void renumber_after_delete(int deleted, int last) {
    for (auto& row : team_lineup) {
      for (int& p : row) p = renumbered(p, deleted, last);
    }
    for (auto* row : {&pair_first_lineup, &pair_second_lineup}) {
      for (int& p : *row) p = renumbered(p, deleted, last);
    }
  }
};

// Player `player` leaves the league and the last player takes his number, in the league's
// records and in the week's working tables alike.
inline void delete_from_league(League& league, SheetWork& sheet, int player) {
  const int last = league.players();
  delete_player(league, player);
  sheet.renumber_after_delete(player, last);
}

}  // namespace fairwick::league
