#include "shell/program.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/terminal.hpp"
#include "printing/print_service.hpp"
#include "printing/printer.hpp"
#include "shell/chain.hpp"
#include "shell/journal.hpp"
#include "shell/wiring.hpp"
#include "storage/files.hpp"
#include "storage/journal.hpp"
#include "storage/league_file.hpp"
#include "storage/new_league.hpp"

namespace fairwick::app {

namespace {

// --new-league: the built-in empty league as LEAGDAT in the current directory.
int write_new_league() {
  using namespace league;
  try {
    create_league_file(league_file_name, new_league_template());
  } catch (const LeagueFileExists&) {
    std::fputs("fairwick: LEAGDAT exists already here; --new-league never replaces a league file.\n", stderr);
    return 1;
  } catch (const Failure& e) {
    std::fprintf(stderr, "fairwick: %s\n", e.what());
    return 1;
  }
  std::puts(
      "fairwick: wrote an empty league to LEAGDAT. Start fairwick here and choose 1 in the main menu\n"
      "to set up the league and its players.");
  return 0;
}

// The screens on the terminal, with the league locked and its journal kept.
int run_screens(const CommandLine& line) {
  // The print service's library is loaded only for the print service; asked for on the command
  // line and missing, it is said at once rather than at the first printout.
  if (line.print_service) {
    try {
      printing::PrintServicePort::load_library();
    } catch (const Failure& e) {
      std::fprintf(stderr, "fairwick: %s\n", e.what());
      return 1;
    }
    // A queue that the scheduler does not know is said now, not when the week has been typed.
    if (const auto missing = printing::PrintServicePort::missing_destination(*line.print_service)) {
      std::fprintf(stderr, "fairwick: %s\n", missing->c_str());
      return 1;
    }
  }
  // A printer pipe without a reader must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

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
    if (line.print_service) {
      port = std::make_unique<printing::PrintServicePort>(*line.print_service);
    } else {
      port = std::make_unique<printing::DevicePort>(line.printer_path);
    }
    Wiring wired(terminal, &terminal, *port, files);
    JournalKeeper keeper(wired.app, journal, files);
    wired.app.journal = &keeper;
    status = run(wired.app);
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

}  // namespace

int run_program(const CommandLine& line) {
  switch (line.asks) {
    case CommandLine::Asks::help:
      std::fputs(usage, stdout);
      std::fputs(actions_help, stdout);
      return 0;
    case CommandLine::Asks::version:
      std::printf("fairwick %s\n", FAIRWICK_VERSION);
      return 0;
    case CommandLine::Asks::wrong:
      std::fputs(line.wrong.c_str(), stderr);
      return 2;
    case CommandLine::Asks::new_league:
      return write_new_league();
    case CommandLine::Asks::action:
      return line.action->run(line.operands);
    case CommandLine::Asks::screens:
      break;
  }
  return run_screens(line);
}

}  // namespace fairwick::app
