// What the program sends to an 80 x 25 terminal: the bytes of the screen transitions a user sees
// first (read from a pseudo-terminal, as a terminal would receive them), and one listing page of
// 100 players that scrolls rows 1 to 24 line by line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/renderer.hpp"
#include "console/terminal.hpp"
#include "shell/chain.hpp"
#include "shell/wiring.hpp"
#include "support/memory_port.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"

namespace {

using namespace fairwick;

// Keys for drawing a screen: none, so the screen's key wait ends the run.
struct NoKeys : console::KeySource {
  std::optional<console::Key> next_key(std::optional<console::TimePoint>) override {
    throw fairwick::testing::ScriptEnded{};
  }
  console::TimePoint now() override { return {}; }
};

console::Screen drawn(app::Step step) {
  NoKeys keys;
  fairwick::testing::MemoryPort port;
  fairwick::testing::MemoryStore files;
  app::Wiring w(keys, nullptr, port, files);
  try {
    app::run_step(w.app, step);
  } catch (const fairwick::testing::ScriptEnded&) {
  }
  return w.console.screen();
}

// A terminal of 25 x 80 on a pseudo-terminal; counts what arrives at its other end.
class PtyTerminal {
 public:
  PtyTerminal() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    terminal_.emplace(slave_, slave_);
  }
  ~PtyTerminal() {
    terminal_.reset();
    ::close(slave_);
    ::close(master_);
  }
  // The bytes that arrived since the last call.
  std::size_t drain() {
    std::size_t total = 0;
    char buf[8192];
    for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) total += static_cast<std::size_t>(n);
    return total;
  }
  console::Terminal& terminal() { return *terminal_; }

 private:
  int master_ = -1, slave_ = -1;
  std::optional<console::Terminal> terminal_;
};

// Start-up to the title (everything sent, entering the alternate screen included), then title to
// main menu, main menu to exit routine and exit routine back to the main menu.
void BM_ScreenTransitions(benchmark::State& state) {
  const std::vector<console::Screen> screens = {drawn(app::Step::start_up), drawn(app::Step::main_menu),
                                                drawn(app::Step::exit_routine), drawn(app::Step::main_menu)};
  std::vector<std::size_t> bytes(screens.size());
  for (auto _ : state) {
    PtyTerminal pty;
    bytes[0] = pty.drain();
    for (std::size_t i = 0; i < screens.size(); ++i) {
      pty.terminal().show(screens[i]);
      bytes[i] = (i == 0 ? bytes[0] : 0) + pty.drain();
    }
  }
  state.counters["startup_to_title"] = static_cast<double>(bytes[0]);
  state.counters["title_to_menu"] = static_cast<double>(bytes[1]);
  state.counters["menu_to_exit"] = static_cast<double>(bytes[2]);
  state.counters["exit_to_menu"] = static_cast<double>(bytes[3]);
}
BENCHMARK(BM_ScreenTransitions)->Unit(benchmark::kMicrosecond);

// One page of a 100-player listing, rendered after every line as it is printed: once the page is
// full, each line scrolls rows 1 to 24 up by one.
std::vector<console::Screen> listing_frames() {
  console::Screen s;
  s.clear();
  std::vector<console::Screen> frames;
  for (int p = 1; p <= 100; ++p) {
    const std::string line = (p < 10    ? "  "
                              : p < 100 ? " "
                                        : "") +
                             std::to_string(p) + "  PLAYER " + std::to_string(p) +
                             std::string(p < 10    ? 12
                                         : p < 100 ? 11
                                                   : 10,
                                         ' ') +
                             std::to_string(p % 20) + ".5   TEAM " + std::to_string((p - 1) / 8 + 1) + "   " +
                             std::to_string(70 + p % 30) + "  " + std::to_string(72 + p % 17) + "  " +
                             std::to_string(69 + p % 23) + "   POINTS " + std::to_string(p);
    for (char ch : line) s.put_char(static_cast<std::uint8_t>(ch));
    s.line_end();
    frames.push_back(s);
  }
  return frames;
}

void BM_ListingPage100Players(benchmark::State& state) {
  const std::vector<console::Screen> frames = listing_frames();
  console::Screen blank;
  blank.clear();
  std::size_t bytes = 0;
  for (auto _ : state) {
    console::Renderer r;
    r.render(blank, 25, 80);
    bytes = 0;
    for (const console::Screen& f : frames) bytes += r.render(f, 25, 80).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ListingPage100Players)->Unit(benchmark::kMicrosecond);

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

// The start's two frames: the title onto a terminal of unknown contents, then the main menu over
// it, on a renderer of their own.
void BM_StartFrames(benchmark::State& state) {
  const console::Screen title = drawn(app::Step::start_up);
  const console::Screen menu = drawn(app::Step::main_menu);
  std::size_t bytes = 0;
  for (auto _ : state) {
    console::Renderer r;
    bytes = r.render(title, 25, 80).size();
    bytes += r.render(menu, 25, 80).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StartFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
