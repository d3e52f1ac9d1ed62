/*
 * Works out what the weekly listing and the printed sheet show, reading the league without
 * changing it. Team settings are first brought within the table sizes, so that later loops and
 * indexes stay in range. The listing and the sheet scan the same weekly slots but settle
 * conflicting marks differently: the first slot wins in one, the last in the other.
 */
#include "league/weekly_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "league/handicap.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {

namespace {

// An unused slot holds 0, so without the first test the empty player 0 would match it.
bool names(int slot, int p) { return p != 0 && slot == p; }

}  // namespace

std::optional<int> whole_team_count(const StoredNumber& team_count) {
  const double v = team_count.value();
  if (v != std::floor(v) || v < 1 || v > max_teams) return std::nullopt;
  return static_cast<int>(v);
}

int listed_teams(const StoredNumber& team_count) {
  const int n = whole(team_count.single());
  return n >= 1 && n <= max_teams ? n : max_teams;
}

int members_per_team(const LeagueSettings& settings) {
  const double n = std::floor(static_cast<double>(settings.team_size.single()));
  // Written as a negation so that NaN also gives 0; the upper limit is applied before the cast,
  // which a huge value would overflow.
  if (!(n > 0)) return 0;
  return n > max_team_size ? max_team_size : static_cast<int>(n);
}

std::vector<int> team_members(const League& league, std::string_view team, int size) {
  std::vector<int> members;
  // The limit applies before the sort: with size 2 and members 3, 7 and 9, player 9 is left out
  // even if his handicap is the lowest.
  for (int p = 1; p <= league.players() && static_cast<int>(members.size()) < size; ++p) {
    if (league.roster.team_no[p] == team) members.push_back(p);
  }
  std::stable_sort(members.begin(), members.end(), [&league](int a, int b) {
    return league.roster.handicap[a].single() < league.roster.handicap[b].single();
  });
  return members;
}

ListingMark listing_mark(const WeeklyEntries& weekly, int m) {
  for (int s = 1; s <= weekly_slots; ++s) {
    if (names(weekly.sub_for[s], m)) return {"SUB", s};
    if (names(weekly.did_not_play[s], m)) return {"DNP", 0};
    if (names(weekly.no_sub_available[s], m)) return {"NSA", 0};
  }
  return {};
}

SheetRow sheet_row(const League& league, int p) {
  const auto& w = league.weekly;
  const auto& r = league.roster;
  if (p < 1 || p > max_players) return {};
  // The mark starts as the latest score and stays so unless a slot below replaces it.
  SheetRow row{r.week_points[p], r.score[p][score_slots]};
  for (int s = 1; s <= weekly_slots; ++s) {
    if (names(w.sub_for[s], p)) {
      const int sub = w.sub_player[s];
      row.points = sub >= 0 && sub <= max_players ? r.week_points[sub] : 0;
      row.mark = "SUB" + text::number_text(static_cast<float>(s));
      break;
    }
  }
  // No break here, so the last match wins, and NSA beats DNP within a slot. Only the mark changes:
  // a player with a substitute in slot 2 and DNP in slot 4 shows DNP beside his substitute's
  // points.
  for (int s = 1; s <= weekly_slots; ++s) {
    if (names(w.did_not_play[s], p)) row.mark = "DNP";
    if (names(w.no_sub_available[s], p)) row.mark = "NSA";
  }
  return row;
}

int handicap_column(float handicap, bool right_half) {
  // The text includes the sign position: ' 7' starts in column 4 and ' 12' in column 3, so both
  // end in column 5.
  const bool one_digit = text::number_text(handicap).size() == 2;
  return (one_digit ? 4 : 3) + (right_half ? 41 : 0);
}

int heading_column(std::string_view league_name) {
  // A name of 20 characters gives 26.5, which rounds to the even 26.
  const double c = text::round_half_even((73.0 - static_cast<double>(league_name.size())) / 2.0);
  return c < 1 ? 1 : static_cast<int>(c);
}

int pairs_per_week(const StoredNumber& team_count) {
  // Compared as text, so '6.0' counts as no known size and gives 2.
  const std::string& text = team_count.text();
  if (text == "6") return 3;
  if (text == "8") return 4;
  if (text == "10") return 5;
  if (text == "12") return 6;
  return 2;
}

bool pair_page_break(const LeagueSettings& settings, int pairs_before) {
  const double teams = settings.team_count.value();
  const double size = settings.team_size.value();
  // Three pairs before means the fourth was just printed, leaving the fifth for the next page.
  if (teams == 10 && size >= 5 && pairs_before == 3) return true;
  if (teams == 12 && size >= 4 && pairs_before == 4) return true;
  return false;
}

bool end_of_pairs_page_break(const LeagueSettings& settings) {
  const double teams = settings.team_count.value();
  const double size = settings.team_size.value();
  if (teams == 6 && (size == 6 || size == 7 || size == 8)) return true;
  if (teams == 8 && (size == 4 || size == 5)) return true;
  if (teams == 10 && size == 4) return true;
  return false;
}

std::vector<int> name_order(const League& league) {
  std::vector<int> order;
  for (int p = 1; p <= league.players(); ++p) order.push_back(p);
  auto first = [&league](int p) {
    const std::string& name = league.roster.player_name[p];
    // The unsigned cast puts bytes above 127 after ASCII instead of before it, and 256 is beyond
    // any byte.
    return name.empty() ? 256 : static_cast<int>(static_cast<std::uint8_t>(name[0]));
  };
  std::stable_sort(order.begin(), order.end(), [&first](int a, int b) { return first(a) < first(b); });
  return order;
}

bool is_substitute(std::string_view team_no) { return team_no == "S" || team_no == "s"; }

}  // namespace fairwick::league
