/*
 * Checks a typed correction against the league's rules and writes it into the roster or team
 * tables. An Entry names the value; in_tables guards its indexes before entry_text reads or
 * correct_entry writes. Team entries go through league_team, the other kinds through typed_number,
 * and each kind is then stored in its own form. Every check comes before the store, so a refused
 * value leaves the league as it was.
 */
#include "league/correction_rules.hpp"

#include <optional>

#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "league/weekly_rules.hpp"
#include "text/numbers.hpp"
#include "text/typed_line.hpp"

namespace fairwick::league {

namespace {

const std::string too_large = "THE NUMBER IS TOO LARGE";

// A typed number read as a number item of a typed line: the whole text must be the number.
struct TypedNumber {
  // Empty both when the text is not a number and on overflow; the flag tells the two apart, so
  // that each gets its own refusal.
  std::optional<float> value;
  bool overflow = false;
};

TypedNumber typed_number(std::string_view typed) {
  const text::SplitResult r = text::split_typed_line(typed, {text::Item::number});
  if (r.status == text::SplitResult::Status::overflow) return {std::nullopt, true};
  if (r.status != text::SplitResult::Status::ok) return {};
  return {r.answers[0].number, false};
}

Correction refused(std::string why) { return {false, std::move(why), false}; }

bool player_in_roster(const League& league, int p) { return p >= 1 && p <= league.players(); }

// The tables are indexed from 1, so 0 is outside, and a default Entry is refused. A team's points
// are bounded by the table size, max_teams, not by the number of teams the league has set.
bool in_tables(const League& league, const Entry& e) {
  switch (e.kind) {
    case EntryKind::score:
      return player_in_roster(league, e.owner) && e.slot >= 1 && e.slot <= score_slots;
    case EntryKind::team_points:
      return e.owner >= 1 && e.owner <= max_teams;
    default:
      return player_in_roster(league, e.owner);
  }
}

std::string team_range(int count) { return "A WHOLE NUMBER FROM 1 TO " + std::to_string(count); }

// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text) {
  // Blank text has to be caught here, since the length below is worked out from a first character
  // that exists: for "  S " both ends are at 2, giving length 1.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const std::string no_team_count = "THE NUMBER OF TEAMS MUST BE A WHOLE NUMBER FROM 1 TO 12";

}  // namespace

std::string entry_text(const League& league, const Entry& e) {
  if (!in_tables(league, e)) return "";
  const auto& r = league.roster;
  switch (e.kind) {
    case EntryKind::score:
      return r.score[e.owner][e.slot];
    case EntryKind::points_to_date:
      return r.total_points[e.owner].text();
    case EntryKind::week_points:
      return text::stored_number_text(r.week_points[e.owner]);
    case EntryKind::team:
      return r.team_no[e.owner];
    case EntryKind::team_points:
      return league.teams.team_points[e.owner].text();
  }
  return "";
}

// Team 0 can mark a refusal because an accepted number is at least 1. With 8 teams, "8" is taken
// and "9" is refused with the range 1 to 8.
TeamChoice league_team(const LeagueSettings& settings, std::string_view typed) {
  const auto count = whole_team_count(settings.team_count);
  if (!count) return {0, no_team_count};
  const auto n = whole_number_text(typed);
  if (!n || *n < 1 || *n > *count) return {0, "A TEAM NUMBER IS " + team_range(*count)};
  return {*n, ""};
}

Correction correct_entry(League& league, const Entry& e, std::string_view typed) {
  if (!in_tables(league, e)) return refused("THERE IS NOTHING TO CORRECT HERE");
  auto& r = league.roster;
  // Handled before the number is parsed, because "S" is a valid team and would fail as a number.
  if (e.kind == EntryKind::team) {
    if (is_substitute(trimmed(typed))) {
      r.team_no[e.owner] = "S";
      return {true, "", false};
    }
    const TeamChoice choice = league_team(league.settings, typed);
    if (choice.team == 0) {
      // The refusal from league_team does not mention S, so the reason is worded again here; the
      // count is looked up once more to tell a bad team number from a bad league setting.
      const auto count = whole_team_count(league.settings.team_count);
      return refused(count ? "A TEAM IS S OR " + team_range(*count) : no_team_count);
    }
    r.team_no[e.owner] = std::to_string(choice.team);
    return {true, "", false};
  }

  const TypedNumber number = typed_number(typed);
  if (number.overflow) return refused(too_large);
  switch (e.kind) {
    case EntryKind::score:
      // The empty test comes first, so the value is not read when there is none. 0 passes and -1
      // is refused.
      if (!number.value || *number.value < 0) return refused("A SCORE IS A NUMBER, 0 FOR NO SCORE");
      r.score[e.owner][e.slot] = text::stored_number_text(*number.value);
      // Runs after the new score is in its slot, so that the handicap is worked out from the
      // corrected scores.
      update_handicap(league, e.owner);
      return {true, "", true};
    case EntryKind::points_to_date:
      if (!number.value) return refused("THE POINTS MUST BE A NUMBER");
      r.total_points[e.owner] = stored_number(*number.value);
      return {true, "", false};
    case EntryKind::week_points:
      if (!number.value) return refused("THE POINTS MUST BE A NUMBER");
      r.week_points[e.owner] = *number.value;
      return {true, "", false};
    case EntryKind::team_points:
      if (!number.value) return refused("THE POINTS MUST BE A NUMBER");
      league.teams.team_points[e.owner] = printed_number(*number.value);
      return {true, "", false};
    // Team entries have returned above; the case is listed so that the switch names every kind.
    case EntryKind::team:
      break;
  }
  return refused("THERE IS NOTHING TO CORRECT HERE");
}

}  // namespace fairwick::league
