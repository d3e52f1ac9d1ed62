// The league as a spreadsheet: RFC 4180 CSV in UTF-8, one table a file: the roster, and the
// teams' points.
#pragma once

#include <string>
#include <string_view>

#include "league/league.hpp"

namespace fairwick::league {

// One CSV field: quoted (its quotes doubled) when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text);

// A text cell as a spreadsheet should take it: one that is not a number but begins as a
// formula would (=, +, -, @, a tab or a carriage return) gets a leading "'", so that it is
// read as text. Numbers, negative ones included, stay as they are.
std::string spreadsheet_text(std::string_view text);

// The roster, one header row and one row per player: number, name, team, score slots 1 to 20
// oldest first (a slot without a score is an empty cell), the handicap as stored to two
// decimals, the playing handicap, points to date. Lines end in CR LF; the league's code-page
// texts are written as UTF-8.
std::string players_csv(const League& league);

// The teams' points to date, a header row and one row per team of the league.
std::string teams_csv(const League& league);

// Where the teams' table goes beside the roster's file: "league.csv" gives "league-teams.csv",
// "out" gives "out-teams".
std::string teams_file_beside(const std::string& players_file);

}  // namespace fairwick::league
