// Putting right what was entered wrongly: a player's score slots, points and team, and a team's
// points to date. A typed value is checked as the screens that enter such values check it, and
// refused with the reason the correction screen shows.
#pragma once

#include <string>
#include <string_view>

#include "league/league.hpp"

namespace fairwick::league {

enum class EntryKind { score, points_to_date, week_points, team, team_points };

// One value that can be corrected. `owner` is the player, or the team for a team's points;
// `slot` is the score slot (1 to 20, 20 the newest) of a score.
struct Entry {
  EntryKind kind = EntryKind::score;
  int owner = 0;
  int slot = 0;
};

// The entry's value as it is held: a score, a team or points to date as stored, the week's
// points as number text without the sign blank. "" for an entry outside the tables.
std::string entry_text(const League& league, const Entry& entry);

struct Correction {
  bool accepted = false;
  std::string refusal;               // why the value was refused, in upper case
  bool handicap_recomputed = false;  // a score changed, so the player's handicap followed
};

// Checks `typed` for the entry and stores it when it passes:
// - a score: a number, 0 for no score (never negative: the handicap rule counts a score below
//   0 as none and drops a real one); stored as number text without the sign blank;
// - points to date, the week's points, a team's points: a number, stored as the add-score
//   screen and the team listing store theirs;
// - a team: "S" (either case) or a whole number from 1 to the league's number of teams, stored
//   as "S" or the plain number ("03" becomes "3", which the listings match).
// A changed score recomputes the player's handicap by the league's rule, as the add-score
// screen's "U" does.
Correction correct_entry(League& league, const Entry& entry, std::string_view typed);

// The team a typed team number names: a whole number from 1 to the league's number of teams.
struct TeamChoice {
  int team = 0;  // 0 when refused
  std::string refusal;
};
TeamChoice league_team(const LeagueSettings& settings, std::string_view typed);

}  // namespace fairwick::league
