// Drives whole screens in tests: scripted keys on a virtual clock, an in-memory printer and
// league file, and the chain of screens run until the script runs out.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/chain.hpp"
#include "console/console.hpp"
#include "console/printer.hpp"
#include "league/files.hpp"
#include "league/league.hpp"
#include "support/fixtures.hpp"

namespace fairwick::testing {

class ScriptedKeys : public console::KeySource {
 public:
  std::optional<std::string> next_key(std::optional<console::TimePoint> deadline) override;
  console::TimePoint now() override { return now_; }

  void add(const std::string& key) { keys_.push_back(key); }
  // Each character of `text` as one key.
  void type(const std::string& text);
  bool empty() const { return keys_.empty(); }
  // Seconds of virtual time that have passed.
  double elapsed() const;

 private:
  std::deque<std::string> keys_;
  console::TimePoint start_{};
  console::TimePoint now_{};
};

struct TestApp {
  TestApp();

  // Runs the chain from `first` until the script has no key left for a key wait (true) or the
  // program ends (false).
  bool run_from(app::Step first);
  // Runs the whole program from start-up, with the same result.
  bool run_program();

  std::string row(int r) const;  // right-trimmed text of a screen row
  std::string fg(int r) const { return console.screen().row_fg(r); }
  std::string bg(int r) const { return console.screen().row_bg(r); }

  ScriptedKeys keys;
  console::Console console{keys, nullptr};
  console::MemoryPort port;
  console::Printer printer{port, [this] { app::printer_not_ready(console); }};
  league::League league;
  league::MemoryStore files;
  app::App app{console, printer, league, files};
};

}  // namespace fairwick::testing
