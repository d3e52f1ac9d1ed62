// The week's rules that need no screen: a team's members in handicap order, the marks of the
// listing and of the printed sheet, the sheet's columns, pairs and page breaks, and the
// first-letter order of the closing lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/league.hpp"

namespace fairwick::league {

// The number of teams when it is a whole number the team tables hold (1 to 12).
std::optional<int> whole_team_count(const StoredNumber& team_count);

// How many teams a listing of the whole league shows: the team count rounded, when the team
// tables hold that many, else every team table.
int listed_teams(const StoredNumber& team_count);

// The members a team shows: at most `size` players whose team number is `team` exactly,
// taken in roster order, then in ascending handicap order (equal handicaps keep roster order).
// Fewer than `size` players means the team is short.
std::vector<int> team_members(const League& league, std::string_view team, int size);

// The number of members the sheet and the listing take: the team size, kept within a line-up.
int members_per_team(const LeagueSettings& settings);

// The listing's mark of member m: the first weekly slot that names him decides, and within a
// slot the substitute comes before "DNP" and "DNP" before "NSA". `sub_slot` is set for "SUB".
struct ListingMark {
  std::string word;  // "", "SUB", "DNP" or "NSA"
  int sub_slot = 0;
};
ListingMark listing_mark(const WeeklyEntries& weekly, int m);

// The points and the mark of player p on this week's sheet. A replaced player shows his
// substitute's points and "SUB" with the slot; otherwise his own points and latest score.
// Then every slot in order may mark him "DNP", then "NSA": on paper a later slot overrides.
// The empty record (p = 0) matches no slot.
struct SheetRow {
  float points = 0;
  std::string mark;
};
SheetRow sheet_row(const League& league, int p);

// Where a printed handicap starts: one digit with its sign position one column further right,
// so that the last digits line up.
int handicap_column(float handicap, bool right_half);

// The column of the league name in the week heading, centred in 73 columns.
int heading_column(std::string_view league_name);

// Pairs of teams each week, by the number of teams as typed.
int pairs_per_week(const StoredNumber& team_count);

// Whether a form feed follows the pair just printed (`pairs_before` pairs of the week were
// printed before it), and whether one follows a week's last pair.
bool pair_page_break(const LeagueSettings& settings, int pairs_before);
bool end_of_pairs_page_break(const LeagueSettings& settings);

// Players 1 to N ordered by the first character of their names; players with the same first
// character keep their roster order; players without a name come last.
std::vector<int> name_order(const League& league);

// Whether a team number makes a player a substitute ("S" or "s").
bool is_substitute(std::string_view team_no);

}  // namespace fairwick::league
