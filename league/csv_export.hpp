// The league as a spreadsheet: RFC 4180 CSV in UTF-8, the roster and then the teams' points.
#pragma once

#include <string>
#include <string_view>

#include "league/league.hpp"

namespace fairwick::league {

// One CSV field: quoted (its quotes doubled) when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text);

// The roster, one header row and one row per player (number, name, team, score slots 1 to 20
// oldest first, the handicap as stored, the playing handicap, points to date), then an empty
// row and the teams' points to date under a header of their own. Lines end in CR LF; the
// league's code-page texts are written as UTF-8.
std::string league_csv(const League& league);

}  // namespace fairwick::league
