// What the terminal renderer sends: the main menu on a blank terminal, and the change from the
// main menu to the exit routine.
#include <benchmark/benchmark.h>

#include "app/chain.hpp"
#include "console/renderer.hpp"

namespace {

using namespace fairwick;

// Keys for drawing a screen: none, so the screen's key wait ends the run.
struct NoKeys : console::KeySource {
  std::optional<std::string> next_key(std::optional<console::TimePoint>) override {
    throw console::ScriptEnded{};
  }
  console::TimePoint now() override { return {}; }
};

console::Screen drawn(app::Step step) {
  NoKeys keys;
  console::Console c(keys, nullptr);
  console::MemoryPort port;
  console::Printer printer(port, [] {});
  league::League league;
  league::MemoryStore files;
  app::App a{c, printer, league, files};
  try {
    app::run_step(a, step);
  } catch (const console::ScriptEnded&) {
  }
  return c.screen();
}

void BM_MainMenuOnBlankTerminal(benchmark::State& state) {
  const console::Screen menu = drawn(app::Step::main_menu);
  std::size_t bytes = 0;
  for (auto _ : state) {
    console::Renderer r;
    bytes = r.render(menu, 25, 80).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MainMenuOnBlankTerminal);

void BM_MainMenuToExitRoutine(benchmark::State& state) {
  const console::Screen menu = drawn(app::Step::main_menu);
  const console::Screen exit = drawn(app::Step::exit_routine);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    console::Renderer r;
    r.render(menu, 25, 80);
    state.ResumeTiming();
    bytes = r.render(exit, 25, 80).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MainMenuToExitRoutine);

}  // namespace
