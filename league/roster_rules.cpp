/*
 * Changes and checks roster data: shifts scores, adds points, removes players, finds them by name,
 * nets their scores and tests typed settings. Nothing is held between calls; the functions work on
 * what they are passed. Players are numbered from 1 without gaps, which delete_player preserves by
 * moving the last player into the freed number and using renumbered to correct the week's lists,
 * where 0 marks an unused slot.
 */
#include "league/roster_rules.hpp"

#include <cmath>

#include "league/handicap.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {

void push_score(PlayerRoster& roster, int p, const std::string& score) {
  if (p < 1 || p > max_players) return;
  auto& slots = roster.score[p];
  // Runs upward so that each slot is read before it is overwritten; the oldest score, in slot 1,
  // is lost. `score` must not refer to one of this player's own slots, as they change before it is
  // read.
  for (int k = 1; k < score_slots; ++k) slots[k] = std::move(slots[k + 1]);
  slots[score_slots] = score;
}

bool no_score(const std::string& score) { return text::text_value(score) == 0; }

namespace {
// The week's points count as they are shown: the number text's value.
float points_sum(const StoredNumber& to_date, float week) {
  // Reading the week back from its printed text keeps hidden digits out of the total.
  return text::to_single(to_date.value() + text::text_value(text::number_text(week)));
}
}  // namespace

StoredNumber added_points(const StoredNumber& total, float week) {
  return stored_number(points_sum(total, week));
}

StoredNumber added_team_points(const StoredNumber& team_points, float week) {
  return printed_number(points_sum(team_points, week));
}

// The order of the tests matters when the deleted player is also the last: he must become 0.
// Deleting 3 of 10 turns 3 into 0 and 10 into 3, and leaves 7 alone.
int renumbered(int player, int deleted, int last) {
  if (player == deleted) return 0;
  if (player == last) return deleted;
  return player;
}

void delete_player(League& league, int p) {
  const int last = league.players();
  if (p < 1 || p > last) return;
  auto& r = league.roster;
  // The last player takes over number p, so a field added to the roster must be copied here as
  // well.
  r.player_name[p] = r.player_name[last];
  r.score[p] = r.score[last];
  r.handicap[p] = r.handicap[last];
  r.team_no[p] = r.team_no[last];
  r.total_points[p] = r.total_points[last];
  r.week_points[p] = r.week_points[last];
  league.set_players(last - 1);

  // The deleted player leaves the week's lists and the entries after him close up, since a 0
  // would end a list there; a substitute pair goes as a whole.
  auto& w = league.weekly;
  const auto names_deleted = [p](int slot) { return slot == p; };
  int kept = 0;
  for (int s = 1; s <= weekly_slots; ++s) {
    if (names_deleted(w.sub_player[s]) || names_deleted(w.sub_for[s])) continue;
    ++kept;
    w.sub_player[kept] = w.sub_player[s];
    w.sub_for[kept] = w.sub_for[s];
  }
  for (int s = kept + 1; s <= weekly_slots; ++s) w.sub_player[s] = w.sub_for[s] = 0;
  // Closes up in place: 4, 7, 9 without 7 becomes 4, 9, 0.
  for (auto* list : {&w.did_not_play, &w.no_sub_available, &w.low_gross, &w.low_net}) {
    kept = 0;
    for (int s = 1; s <= weekly_slots; ++s) {
      if (!names_deleted((*list)[s])) (*list)[++kept] = (*list)[s];
    }
    for (int s = kept + 1; s <= weekly_slots; ++s) (*list)[s] = 0;
  }
  for (auto* list :
       {&w.sub_player, &w.sub_for, &w.did_not_play, &w.no_sub_available, &w.low_gross, &w.low_net}) {
    // Must follow the removal above. Done earlier, the moved player would already carry number p
    // and be removed in the deleted one's place.
    for (int& slot : *list) slot = renumbered(slot, p, last);
  }
}

std::optional<int> find_by_prefix(const League& league, std::string_view query) {
  // Only the query is upper-cased; names are compared as stored. The lowest matching number wins,
  // and an empty query matches the first player.
  const std::string q = text::upper_case(query);
  for (int p = 1; p <= league.players(); ++p) {
    const std::string& name = league.roster.player_name[p];
    if (name.compare(0, q.size(), q) == 0 && name.size() >= q.size()) return p;
  }
  return std::nullopt;
}

double net_score(const League& league, int p) {
  if (p < 0 || p > max_players) return 0;
  return text::text_value(league.roster.score[p][score_slots]) - playing_handicap(league.roster.handicap[p]);
}

double shown_net_score(const League& league, int p) {
  if (p < 0 || p > max_players) return 0;
  return text::text_value(league.roster.score[p][score_slots]) - printed_handicap(league, p);
}

std::vector<std::pair<int, int>> low_net_bands(float holes) {
  if (holes == 18) return {{66, 72}};
  if (holes == 9) return {{26, 36}};
  return {{26, 36}, {66, 72}};
}

std::optional<int> whole_number_text(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  const std::string_view t = text.substr(first, last - first + 1);
  const text::NumberScan scan = text::scan_number(t, 0, false);
  // The number must fill the whole trimmed text, so "12x" is refused.
  if (!scan.digits || scan.end != t.size()) return std::nullopt;
  // Fractions are refused, and the limit of 1e9 keeps the cast within the range of int.
  if (scan.value != std::floor(scan.value) || std::fabs(scan.value) > 1e9) return std::nullopt;
  return static_cast<int>(scan.value);
}

namespace {
bool whole_in(std::string_view text, int lo, int hi) {
  const auto n = whole_number_text(text);
  return n && *n >= lo && *n <= hi;
}
}  // namespace

bool team_count_ok(std::string_view text) { return whole_in(text, 1, max_teams); }

bool team_size_ok(std::string_view text) { return whole_in(text, 1, max_team_size); }

bool handicap_method_ok(float method) { return method == 13 || method == 20; }

}  // namespace fairwick::league
