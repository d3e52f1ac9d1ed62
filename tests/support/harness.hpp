// Drives whole screens in tests: scripted keys on a virtual clock, an in-memory printer and
// league file, and the chain of screens run until the script runs out.
#pragma once

#include <string>

#include "shell/wiring.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::testing {

struct TestApp {
  TestApp();

  // Runs the chain from `first` (a step with what it is handed) until the script has no key
  // left for a key wait (true) or the program ends (false).
  bool run_from(const app::Next& first);
  // Runs the whole program from start-up, with the same result.
  bool run_program();

  std::string row(int r) const;  // right-trimmed text of a screen row
  std::string fg(int r) const { return console.screen().row_fg(r); }
  std::string bg(int r) const { return console.screen().row_bg(r); }

  ScriptedKeys keys;
  MemoryPort port;
  MemoryStore files;
  app::Wiring wired{keys, nullptr, port, files};
  console::Console& console = wired.console;
  printing::Printer& printer = wired.printer;
  league::League& league = wired.league;
  app::App& app = wired.app;
};

}  // namespace fairwick::testing
