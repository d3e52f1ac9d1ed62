// fairwick: the league secretary on the terminal.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/chain.hpp"
#include "console/console.hpp"
#include "console/printer.hpp"
#include "console/terminal.hpp"
#include "league/files.hpp"
#include "league/league.hpp"

namespace {

constexpr const char* usage =
    "Usage: fairwick [--printer PATH]\n"
    "A secretary for a golf league. Run it in the directory that holds the league file LEAGDAT.\n"
    "\n"
    "  --printer PATH  send printouts to PATH (a printer device, or a file that they are\n"
    "                  appended to); the default is /dev/lp0, the first parallel port\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  std::string printer_path = "/dev/lp0";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("fairwick %s\n", FAIRWICK_VERSION);
      return 0;
    }
    if (arg == "--printer" && i + 1 < argc) {
      printer_path = argv[++i];
    } else if (arg.rfind("--printer=", 0) == 0) {
      printer_path = arg.substr(10);
    } else {
      std::fprintf(stderr, "fairwick: unknown argument '%s'\n%s", arg.c_str(), usage);
      return 2;
    }
  }
  if (printer_path.empty()) {
    std::fputs("fairwick: --printer needs a path\n", stderr);
    return 2;
  }
  // A printer pipe without a reader must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  std::string farewell;
  int status = 0;
  try {
    fairwick::console::Terminal terminal(0, 1);
    fairwick::console::Console console(terminal, &terminal);
    fairwick::console::DevicePort port(printer_path);
    fairwick::console::Printer printer(port, [&console] { fairwick::app::printer_not_ready(console); });
    fairwick::league::League league;
    fairwick::league::DiskStore files(".");
    fairwick::app::App app{console, printer, league, files};
    status = fairwick::app::run(app);
    farewell = app.farewell;
  } catch (const fairwick::console::TerminalLost&) {
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fairwick: %s\n", e.what());
    return 1;
  }
  if (!farewell.empty()) std::fprintf(stderr, "fairwick: %s\n", farewell.c_str());
  return status;
}
