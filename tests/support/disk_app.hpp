// The screens on a real folder, as TestApp has them in memory: the league file's store over
// system calls that fail where a test says, scripted keys, a terminal that keeps what it was
// shown and an in-memory printer.
#pragma once

#include <string>

#include "console/screen.hpp"
#include "storage/files.hpp"
#include "support/failing_calls.hpp"
#include "support/harness.hpp"
#include "support/shown_view.hpp"

namespace fairwick::testing {

struct DiskApp {
  std::string row(int r) const { return trimmed(wired.console.screen().row_text(r)); }
  // Every row of the screen, each ended by a line feed.
  std::string screen() const {
    std::string text;
    for (int r = 1; r <= console::screen_rows; ++r) text += row(r) + "\n";
    return text;
  }

  TempDir dir;
  FailingCalls calls;
  league::DiskStore store{dir.path.string(), calls};
  ScriptedKeys keys;
  MemoryPort port;
  ShownView view;
  app::Wiring wired{keys, &view, port, store};
};

}  // namespace fairwick::testing
