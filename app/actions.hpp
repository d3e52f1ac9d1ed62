// The command-line actions that need no screen: a handicap explained, the league as CSV, a
// round-robin schedule, the kept leagues and a restore. Each works on LEAGDAT in the current
// directory, read with the program's loader, and writes to standard output or the file named.
#pragma once

#include <string_view>

namespace fairwick::app {

// What --help says of the actions.
inline constexpr const char* actions_help =
    "\n"
    "Actions without the screens; those that only read work while a FAIRWICK has the\n"
    "league open:\n"
    "  --explain NAME        how the handicap of the first player whose name begins\n"
    "                        with NAME is worked out, step by step\n"
    "  --export-csv FILE     the roster and the team points as CSV (UTF-8) to FILE,\n"
    "                        or to standard output for -\n"
    "  --schedule N [WEEKS]  a round-robin schedule for N teams (2 to 12): one round,\n"
    "                        or WEEKS weeks with home and away swapped in each repeat\n"
    "  --history             the kept leagues, newest first\n"
    "  --restore WHICH       put back the kept league WHICH (its name or time stamp as\n"
    "                        --history shows it), keeping the current LEAGDAT first;\n"
    "                        refused while a FAIRWICK has the league open\n"
    "  --recover             make the unsaved work in LEAGDAT.unsaved the league file,\n"
    "                        keeping the current LEAGDAT first; the week's working\n"
    "                        values, which a league file cannot hold, are dropped\n"
    "  --discard-unsaved     set the unsaved work aside in LEAGDAT.history/, where\n"
    "                        --restore finds it\n"
    "\n"
    "Examples:  fairwick --explain smith\n"
    "           fairwick --export-csv league.csv\n"
    "           fairwick --schedule 8 14\n"
    "           fairwick --restore 2026-03-04-190512\n";

// Whether the option names one of the actions.
bool is_action(std::string_view arg);

// Runs the action argv[at] with the arguments after it. Returns the exit status: 0, 1 with one
// line on stderr when it cannot be done, 2 for a wrong command line.
int run_action(int argc, char** argv, int at);

}  // namespace fairwick::app
