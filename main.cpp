// fairwick: the league secretary on the terminal.
#include "shell/command_line.hpp"
#include "shell/program.hpp"

int main(int argc, char** argv) {
  return fairwick::app::run_program(fairwick::app::read_command_line(argc, argv));
}
