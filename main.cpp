// fairwick: the league secretary on the terminal.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/terminal.hpp"
#include "printing/print_service.hpp"
#include "printing/printer.hpp"
#include "shell/actions.hpp"
#include "shell/chain.hpp"
#include "shell/journal.hpp"
#include "shell/wiring.hpp"
#include "storage/files.hpp"
#include "storage/journal.hpp"
#include "storage/league_file.hpp"
#include "storage/new_league.hpp"
#include "text/escaped.hpp"

namespace {

constexpr const char* usage =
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

// --new-league: the built-in empty league as LEAGDAT in the current directory.
int write_new_league() {
  using namespace fairwick::league;
  try {
    create_league_file(league_file_name, new_league_template());
  } catch (const LeagueFileExists&) {
    std::fputs("fairwick: LEAGDAT exists already here; --new-league never replaces a league file.\n", stderr);
    return 1;
  } catch (const fairwick::Failure& e) {
    std::fprintf(stderr, "fairwick: %s\n", e.what());
    return 1;
  }
  std::puts(
      "fairwick: wrote an empty league to LEAGDAT. Start fairwick here and choose 1 in the main menu\n"
      "to set up the league and its players.");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string printer_path = "/dev/lp0";
  bool printer_given = false;
  std::optional<std::string> print_service;  // the queue; empty for the default destination
  bool new_league = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      std::fputs(fairwick::app::actions_help, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("fairwick %s\n", FAIRWICK_VERSION);
      return 0;
    }
    if (fairwick::app::is_action(arg)) return fairwick::app::run_action(argc, argv, i);
    if (arg == "--printer") {
      if (i + 1 >= argc) {
        std::fputs("fairwick: the option --printer needs a path: --printer PATH\n", stderr);
        return 2;
      }
      printer_path = argv[++i];
      printer_given = true;
    } else if (arg == "--new-league") {
      new_league = true;
    } else if (arg.rfind("--printer=", 0) == 0) {
      printer_path = arg.substr(10);
      printer_given = true;
    } else if (arg == "--print-service") {
      print_service = "";
    } else if (arg.rfind("--print-service=", 0) == 0) {
      print_service = arg.substr(16);
      if (print_service->empty()) {
        std::fputs("fairwick: the option --print-service= needs a queue name: --print-service=QUEUE\n",
                   stderr);
        return 2;
      }
    } else {
      std::fprintf(stderr, "fairwick: unknown argument '%s'\n%s",
                   fairwick::text::escaped_controls(arg).c_str(), usage);
      return 2;
    }
  }
  if (printer_given && print_service) {
    std::fputs("fairwick: --printer and --print-service name two printers; give one of them\n", stderr);
    return 2;
  }
  if (printer_path.empty()) {
    std::fputs("fairwick: the option --printer needs a path: --printer PATH\n", stderr);
    return 2;
  }
  if (new_league) return write_new_league();
  // The print service's library is loaded only for the print service; asked for on the command
  // line and missing, it is said at once rather than at the first printout.
  if (print_service) {
    try {
      fairwick::printing::PrintServicePort::load_library();
    } catch (const fairwick::Failure& e) {
      std::fprintf(stderr, "fairwick: %s\n", e.what());
      return 1;
    }
    // A queue that the scheduler does not know is said now, not when the week has been typed.
    if (const auto missing = fairwick::printing::PrintServicePort::missing_destination(*print_service)) {
      std::fprintf(stderr, "fairwick: %s\n", missing->c_str());
      return 1;
    }
  }
  // A printer pipe without a reader must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  using namespace fairwick;
  league::DiskStore files(".");
  league::LeagueLock lock;
  try {
    lock = files.lock(league::league_file_name);
  } catch (const league::LeagueInUse& e) {
    std::fprintf(stderr, "fairwick: %s. Only one FAIRWICK at a time can work on a league.\n", e.what());
    return 1;
  } catch (const Failure& e) {
    std::fprintf(stderr, "fairwick: %s\n", e.what());
    return 1;
  }
  // With the lock held, what an interrupted save left behind is nobody's.
  files.remove_leftovers(league::league_file_name);
  league::JournalFile journal(".");
  journal.remove_leftovers();
  console::set_exit_cleanup(&league::remove_unfinished_save);
  files.keep_history();

  std::string farewell;
  int status = 0;
  try {
    console::Terminal terminal(0, 1);
    std::unique_ptr<printing::PrinterPort> port;
    if (print_service) {
      port = std::make_unique<printing::PrintServicePort>(*print_service);
    } else {
      port = std::make_unique<printing::DevicePort>(printer_path);
    }
    app::Wiring wired(terminal, &terminal, *port, files);
    app::JournalKeeper keeper(wired.app, journal, files);
    wired.app.journal = &keeper;
    status = app::run(wired.app);
    farewell = wired.app.farewell;
  } catch (const console::TerminalLost&) {
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fairwick: %s\n", e.what());
    return 1;
  }
  if (!farewell.empty()) std::fprintf(stderr, "fairwick: %s\n", farewell.c_str());
  if (!files.history_problem().empty()) {
    std::fprintf(stderr, "fairwick: the league was saved, but %s\n", files.history_problem().c_str());
  }
  return status;
}
