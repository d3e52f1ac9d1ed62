// libFuzzer target: any key script on any league file runs the real chain of screens from the
// main menu without a fault, without endless work between two waits for a key, and leaves a
// league that saves and reads back whole.
//
// The input is a league file, the separator "\xffKEYS", then the key script; without the
// separator the whole input is the script on a small league. With the separator "\xffBOOT" the
// program starts from its title and loads the file itself, "\xffHALF" likewise with a read that
// fails half-way, and "\xffNONE" with no league file at all. Script bytes:
//   0x20-0x7e and the other bytes below 0x80   the key of that byte (0x0d Enter, 0x1b Esc, 0x08 Backspace)
//   0x00 c    the special key with scan code c
//   0x80      Enter
//   0x81      a moment without a key: the next timed wait runs out (a wait without a deadline skips it)
//   0x82-0x84 the printer refuses the next 1 to 3 statements as not ready
//   0x85      the printer fails at its next statement
//   0x86      saves fail from here on / work again
//   0x87      "Y"
//   0x88-0x8f the typed lines "END", "13", "20", "72", "36", "12", "1", "S"
//   0x90-0xf3 the first three letters of player 1 to 100's name, and Enter
//   0xf4-0xff the key of that byte
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "shell/chain.hpp"
#include "shell/wiring.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"
#include "text/numbers.hpp"

namespace {

using namespace fairwick;

// The screens run last, shown with a fault.
std::deque<int> recent_steps;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "fuzz_screens: %s\nthe last steps:", what);
  for (int s : recent_steps) std::fprintf(stderr, " %d", s);
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  __builtin_trap();
}

// Work allowed between two waits for a key. The statistics printout of a full roster prints
// about 300 statements at once and the sheet's closing lists some 150; a screen moves on to
// the next a handful of times.
constexpr long statements_per_wait = 2000;
constexpr long steps_per_wait = 64;

struct Budget {
  long reads = 0;
  long max_reads = 0;
  long shows = 0;
  long max_shows = 0;
  long steps = 0;
  long statements = 0;

  // Keys typed ahead wait in the console's own queue and are taken from there without a read
  // of the key source or a frame drawn; each was read once, so the work is bounded by the
  // reads and the waits together rather than by the last wait alone.
  long allowance() const { return reads + shows + 1; }

  // The key source is asked for a key (a wait, a pause, a poll).
  void read() {
    if (++reads > max_reads) fault("more reads of a key than the script can account for");
  }
  // The console brings the view up to date before it blocks for a key, including a key that
  // an earlier pause or printer message took from the script and keeps waiting.
  void shown() {
    if (++shows > max_shows) fault("more waits for a key than the script can account for");
  }
  void step() {
    if (++steps > steps_per_wait * allowance())
      fault("the chain runs screen after screen without waiting for a key");
  }
  void statement() {
    if (++statements > statements_per_wait * allowance())
      fault("the printer is sent statement after statement without a key");
  }
};

class CountingView : public console::View {
 public:
  explicit CountingView(Budget& budget) : budget_(budget) {}
  void show(const console::Screen& /*screen*/) override { budget_.shown(); }

 private:
  Budget& budget_;
};

struct Event {
  enum class Kind { key, gap, not_ready, printer_fault, toggle_save_failure } kind = Kind::key;
  std::optional<console::Key> key;  // for a key
  int count = 0;
};

class CountingPort : public fairwick::testing::MemoryPort {
 public:
  explicit CountingPort(Budget& budget) : budget_(budget) {}
  void send(std::string_view sent) override {
    budget_.statement();
    fairwick::testing::MemoryPort::send(sent);
    bytes.clear();  // what was printed is not needed; a long run must not pile it up
    printouts.clear();
  }

 private:
  Budget& budget_;
};

// Keys on a virtual clock, with the script's printer and store actions done as it reaches them.
class FuzzKeys : public console::KeySource {
 public:
  FuzzKeys(std::deque<Event> events, Budget& budget, fairwick::testing::MemoryPort& port,
           fairwick::testing::MemoryStore& store)
      : events_(std::move(events)), budget_(budget), port_(port), store_(store) {}

  std::optional<console::Key> next_key(std::optional<console::TimePoint> deadline) override {
    budget_.read();
    for (;;) {
      if (events_.empty()) {
        if (!deadline) throw fairwick::testing::ScriptEnded{};
        if (*deadline > now_) now_ = *deadline;
        return std::nullopt;
      }
      Event& e = events_.front();
      switch (e.kind) {
        case Event::Kind::key: {
          const std::optional<console::Key> k = e.key;
          events_.pop_front();
          return k;
        }
        case Event::Kind::gap:
          if (!deadline) break;
          if (*deadline <= now_) return std::nullopt;  // a poll: the moment is still to come
          events_.pop_front();
          now_ = *deadline;
          return std::nullopt;
        case Event::Kind::not_ready:
          port_.not_ready_sends = e.count;
          break;
        case Event::Kind::printer_fault:
          port_.failing_sends = 1;
          break;
        case Event::Kind::toggle_save_failure:
          store_.fail_replace = !store_.fail_replace;
          break;
      }
      events_.pop_front();
    }
  }
  console::TimePoint now() override { return now_; }

 private:
  std::deque<Event> events_;
  Budget& budget_;
  fairwick::testing::MemoryPort& port_;
  fairwick::testing::MemoryStore& store_;
  console::TimePoint now_{};
};

std::deque<Event> script_events(std::string_view script, const league::League& lg) {
  static const char* const lines[] = {"END", "13", "20", "72", "36", "12", "1", "S"};
  std::deque<Event> events;
  const auto key = [&events](console::Key k) { events.push_back({Event::Kind::key, k, 0}); };
  const auto type = [&key](std::string_view text) {
    for (char ch : text) key(console::Key::ordinary(ch));
    key(console::key::enter);
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(script[i]);
    if (b == 0) {
      if (++i < script.size()) key(console::Key::special(static_cast<std::uint8_t>(script[i])));
    } else if (b < 0x80 || b >= 0xf4) {
      key(console::Key::ordinary(static_cast<char>(b)));
    } else if (b == 0x80) {
      key(console::key::enter);
    } else if (b == 0x81) {
      events.push_back({Event::Kind::gap, {}, 0});
    } else if (b <= 0x84) {
      events.push_back({Event::Kind::not_ready, {}, b - 0x81});
    } else if (b == 0x85) {
      events.push_back({Event::Kind::printer_fault, {}, 0});
    } else if (b == 0x86) {
      events.push_back({Event::Kind::toggle_save_failure, {}, 0});
    } else if (b == 0x87) {
      key(console::Key::ordinary('Y'));
    } else if (b < 0x90) {
      type(lines[b - 0x88]);
    } else {
      const int p = b - 0x90 + 1;
      type(std::string_view(lg.roster.player_name[p]).substr(0, 3));
    }
  }
  return events;
}

// What must hold however the run went.
void check_after(const app::App& a, const console::Screen& screen) {
  const league::League& lg = a.league;
  if (lg.players() < 0 || lg.players() > league::max_players) fault("the player count left 0 to 100");
  const auto in_roster = [](int p) { return p >= 0 && p <= league::max_players; };
  if (screen.row() < 1 || screen.row() > console::screen_rows || screen.col() < 1 ||
      screen.col() > console::screen_cols + 1)
    fault("the cursor left the screen");
  const auto& sheet = a.session.sheet;
  for (const auto* lineup : {&sheet.pair_first_lineup, &sheet.pair_second_lineup}) {
    for (const int p : *lineup) {
      if (!in_roster(p)) fault("a pair's line-up names no roster slot");
    }
  }
  for (const auto& lineup : sheet.team_lineup) {
    for (const int p : lineup) {
      if (!in_roster(p)) fault("a line-up names no roster slot");
    }
  }
  const auto& w = lg.weekly;
  for (const auto* list :
       {&w.sub_player, &w.sub_for, &w.did_not_play, &w.no_sub_available, &w.low_gross, &w.low_net}) {
    for (const int p : *list) {
      if (!in_roster(p)) fault("a week's entry names no roster slot");
    }
  }
  league::League again;
  const league::LoadReport report = league::parse_league(league::format_league(lg), again);
  if (!report.complete || again.players() != lg.players()) fault("the league does not read back whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  enum class Start { parsed, boot, half_read, no_file } start = Start::parsed;
  std::string file = testing::small_league_file;
  std::string_view script = input;
  if (const std::size_t at = input.find('\xff'); at != std::string_view::npos && input.size() - at >= 5) {
    const std::string_view mark = input.substr(at + 1, 4);
    const Start starts[] = {Start::parsed, Start::boot, Start::half_read, Start::no_file};
    const std::string_view marks[] = {"KEYS", "BOOT", "HALF", "NONE"};
    for (int i = 0; i < 4; ++i) {
      if (mark != marks[i]) continue;
      start = starts[i];
      file = std::string(input.substr(0, at));
      script = input.substr(at + 5);
    }
  }
  if (script.size() > 4096) return -1;  // longer scripts only slow the search down

  Budget budget;
  recent_steps.clear();
  CountingPort port(budget);
  fairwick::testing::MemoryStore files;
  if (start != Start::no_file) files.files[league::league_file_name] = file;
  files.fail_read = start == Start::half_read;

  // Parse first: the script's name keys type the names of this league.
  league::League parsed;
  const league::LoadReport report = league::parse_league(file, parsed);
  std::deque<Event> events = script_events(script, parsed);
  // Each key ends at most one wait; a timed wait without a key (a pause, a printer retry) runs
  // out only on a moment of the script, a refused statement or a page of the listing.
  budget.max_reads = 4 * static_cast<long>(events.size()) + 1000;
  // The roll-over shows each team as it works, without a wait.
  budget.max_shows = 20 * static_cast<long>(events.size()) + 1000;

  FuzzKeys keys(std::move(events), budget, port, files);
  CountingView view(budget);
  app::Wiring wired(keys, &view, port, files);
  app::App& a = wired.app;
  app::Step step = app::Step::start_up;
  if (start == Start::parsed) {
    a.league = std::move(parsed);
    a.backup_before_save = !report.complete;
    step = app::Step::main_menu;
  }

  // The program's own chain, counting the screens run between two waits.
  try {
    app::run(a, step, [&](app::Step next) {
      budget.step();
      recent_steps.push_back(static_cast<int>(next));
      if (recent_steps.size() > 12) recent_steps.pop_front();
    });
  } catch (const fairwick::testing::ScriptEnded&) {
  }
  // To see where a run ended: FAIRWICK_FUZZ_SHOW=1 fairwick_fuzz_screens INPUT
  if (std::getenv("FAIRWICK_FUZZ_SHOW") != nullptr) {
    for (int r = 1; r <= console::screen_rows; ++r)
      std::fprintf(stderr, "%s\n", wired.console.screen().row_text(r).c_str());
  }
  check_after(a, wired.console.screen());
  // What a save left is a whole league file.
  if (const auto saved = files.files.find(league::league_file_name);
      saved != files.files.end() && saved->second != file) {
    league::League reread;
    if (!league::parse_league(saved->second, reread).complete)
      fault("a save left a league file that is not whole");
  }
  return 0;
}
