// What the command line asks for, read without doing any of it: the screens with their printer,
// an action with its arguments, the help, the version, or what is wrong with the line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/actions.hpp"

namespace fairwick::app {

inline constexpr const char* usage =
    "Usage: fairwick [--printer PATH | --print-service[=QUEUE]]\n"
    "       fairwick --explain NAME | --export-csv FILE [TEAMS-FILE]\n"
    "       fairwick --schedule N [WEEKS]\n"
    "       fairwick --history | --restore WHICH | --publish DIR | --new-league\n"
    "       fairwick --recover | --discard-unsaved\n"
    "A secretary for a golf league. Run it in the directory that holds the league file LEAGDAT,\n"
    "a regular file that one FAIRWICK at a time works on; a save replaces it whole and keeps\n"
    "the league it replaced in LEAGDAT.history/ (the newest 52). Work not yet saved is kept in\n"
    "LEAGDAT.unsaved as it is typed and offered back at the next start after any other end.\n"
    "\n"
    "  --printer PATH  send printouts to PATH (a printer device, or a file that they are\n"
    "                  appended to); the default is /dev/lp0, the first parallel port\n"
    "  --print-service[=QUEUE]\n"
    "                  send each printout as one job to the system's print service (CUPS),\n"
    "                  to QUEUE (NAME or NAME/INSTANCE, as lp -d takes it) or else to the\n"
    "                  default destination; for any printer the desktop knows\n"
    "  --new-league    write an empty league file LEAGDAT here to start a new league from,\n"
    "                  never over an existing one, and exit\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "In the main menu, E (the menu does not show it) corrects a player's scores, points and\n"
    "team, or a team's points to date.\n"
    "\n"
    "Exit status: 0 when the program ended normally, 1 when the league could not be opened\n"
    "(it is open in another FAIRWICK, or LEAGDAT is not a regular file), the print service's\n"
    "library could not be loaded or it has no such queue, the terminal was lost or an action\n"
    "could not be done, 2 for a wrong command line. See fairwick(1).\n";

struct CommandLine {
  enum class Asks { screens, new_league, action, help, version, wrong };
  Asks asks = Asks::screens;
  std::string printer_path = "/dev/lp0";
  std::optional<std::string> print_service;  // the queue; empty for the default destination
  // Asks::action: which, and its arguments (as many as it takes, none of them empty).
  const Action* action = nullptr;
  std::vector<std::string> operands;
  // Asks::wrong: what is said on stderr, whole lines; the program ends with status 2.
  std::string wrong;
};

// The arguments after the program's name, as main receives them.
CommandLine read_command_line(int argc, const char* const* argv);

}  // namespace fairwick::app
