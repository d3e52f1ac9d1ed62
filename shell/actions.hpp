// The command-line actions that need no screen: a handicap explained, the league as CSV, a
// round-robin schedule, the kept leagues, a restore and the members' page. Each works on LEAGDAT
// in the current directory, read with the program's loader, and writes to standard output or the
// file named (a folder for the page).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fairwick::app {

// What --help says of the actions.
inline constexpr const char* actions_help =
    "\n"
    "Actions without the screens; those that only read work while a FAIRWICK has the\n"
    "league open:\n"
    "  --explain NAME        how the handicap of the first player whose name begins\n"
    "                        with NAME is worked out, step by step\n"
    "  --export-csv FILE [TEAMS-FILE]\n"
    "                        the roster as CSV (UTF-8) to FILE and the team points to\n"
    "                        TEAMS-FILE, by default beside FILE with -teams added to\n"
    "                        its name (league.csv, league-teams.csv); - is standard\n"
    "                        output, which takes the roster alone without TEAMS-FILE\n"
    "  --schedule N [WEEKS]  a round-robin schedule for N teams (2 to 12): one round,\n"
    "                        or WEEKS weeks with home and away swapped in each repeat\n"
    "  --history             the kept leagues, newest first\n"
    "  --restore WHICH       put back the kept league WHICH (its name or time stamp as\n"
    "                        --history shows it), keeping the current LEAGDAT first;\n"
    "                        refused while a FAIRWICK has the league open\n"
    "  --publish DIR         the members' page DIR/index.html (standings, the season's\n"
    "                        charts, the players) and DIR/standings.txt, plain text\n"
    "  --recover             make the unsaved work in LEAGDAT.unsaved the league file,\n"
    "                        keeping the current LEAGDAT first; the week's working\n"
    "                        values, which a league file cannot hold, are dropped\n"
    "  --discard-unsaved     set the unsaved work aside in LEAGDAT.history/, where\n"
    "                        --restore finds it\n"
    "\n"
    "Examples:  fairwick --explain smith\n"
    "           fairwick --export-csv league.csv\n"
    "           fairwick --schedule 8 14\n"
    "           fairwick --restore 2026-03-04-190512\n"
    "           fairwick --publish site\n";

// An action: the option, the least and most arguments it takes, how they are written, and what
// it does with them (their number already checked, none of them empty). It returns the exit
// status: 0, 1 with one line on stderr when it cannot be done, 2 with one line that says what is
// wrong with an argument.
struct Action {
  std::string_view option;
  std::size_t least;
  std::size_t most;
  std::string_view form;
  int (*run)(const std::vector<std::string>& operands);
};

// The action that the option names; null for none.
const Action* find_action(std::string_view option);

inline bool is_action(std::string_view option) { return find_action(option) != nullptr; }

}  // namespace fairwick::app
