// The roster's rules that need no screen: the score window, points, deleting a player, the
// name search, the net score and its bands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "league/league.hpp"

namespace fairwick::league {

// A new score enters the newest slot (20); the others move one slot older and slot 1 is lost.
void push_score(PlayerRoster& roster, int p, const std::string& score);

// A "no score" slot: its text reads as 0 ("0", "", "S").
bool no_score(const std::string& score);

// The points to date after adding `week` points: the sum as number text without its sign
// blank (' 12.5' -> '12.5'; a minus sign stays).
StoredNumber added_points(const StoredNumber& total, float week);
// A team's points to date after adding its `week` total: the same sum, as number text with
// its sign blank (' 27').
StoredNumber added_team_points(const StoredNumber& team_points, float week);

// A player number after player `deleted` was removed and player `last` moved into his slot:
// the deleted player becomes 0 (no player), the moved one takes the freed number.
int renumbered(int player, int deleted, int last);

// Removes player p: the last player moves into slot p with his week points, the count shrinks,
// p leaves the week's lists (they close up; a substitute pair goes whole) and the last
// player's entries take his new number. Nothing happens for a p outside the roster.
void delete_player(League& league, int p);

// The first player, in roster order, whose name begins with `query` upper-cased (the whole
// name when it is shorter than the query never matches). An empty query finds player 1.
std::optional<int> find_by_prefix(const League& league, std::string_view query);

// The latest score less the playing handicap, in double precision as the report computes it.
double net_score(const League& league, int p);
// The latest score less the handicap as the screens show it (printed_handicap, a
// single-precision number): what the low-net entry prints beside that handicap. It differs
// from net_score only for a handicap beyond the whole numbers that single precision holds.
double shown_net_score(const League& league, int p);

// The net scores that the lowest-net report lists, in order: 18 holes 66-72, 9 holes 26-36,
// any other league 26-36 and then 66-72.
std::vector<std::pair<int, int>> low_net_bands(float holes);

// The whole number that a typed text holds entirely (blanks around it aside): "04" is 4, "1E1"
// is 10; "1.5", "4X", "" and "S" hold none.
std::optional<int> whole_number_text(std::string_view text);

// A number of teams (1 to 12) or of players per team (1 to 10) as the tables can hold it.
bool team_count_ok(std::string_view text);
bool team_size_ok(std::string_view text);

// A handicap method the league knows: best 10 of the last 13 or of the last 20.
bool handicap_method_ok(float method);

}  // namespace fairwick::league
