// The command-line actions that need no screen: a handicap explained, the league as CSV, a
// round-robin schedule, the kept leagues and a restore. Each works on LEAGDAT in the current
// directory, read with the program's loader, and writes to standard output or the file named.
#pragma once

#include <string_view>

namespace fairwick::app {

// Whether the option names one of the actions.
bool is_action(std::string_view arg);

// Runs the action argv[at] with the arguments after it. Returns the exit status: 0, 1 with one
// line on stderr when it cannot be done, 2 for a wrong command line.
int run_action(int argc, char** argv, int at);

}  // namespace fairwick::app
