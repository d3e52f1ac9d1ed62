// The program: what its command line asks for, done.
#pragma once

#include "shell/command_line.hpp"

namespace fairwick::app {

// Returns the exit status.
int run_program(const CommandLine& line);

}  // namespace fairwick::app
