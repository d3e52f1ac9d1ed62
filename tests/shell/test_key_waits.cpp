// What the terminal shows around the waits for a key: the screen as it stands before every wait
// that can block, and a message that wants a key pressed after it appeared takes the first one
// pressed once it is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/chain.hpp"
#include "shell/wiring.hpp"
#include "storage/files.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"
#include "support/shown_view.hpp"
#include "weekly/week_fixture.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::ScriptedKeys;

bool same_screen(const console::Screen& a, const console::Screen& b) {
  if (a.row() != b.row() || a.col() != b.col()) return false;
  for (int r = 1; r <= console::screen_rows; ++r) {
    if (a.row_text(r) != b.row_text(r) || a.row_fg(r) != b.row_fg(r) || a.row_bg(r) != b.row_bg(r))
      return false;
  }
  return true;
}

bool shows(const console::Screen& s, const std::string& text) {
  for (int r = 1; r <= console::screen_rows; ++r) {
    if (s.row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

// The scripted keys; at every wait that can block (no key there, time left to wait) it notes
// what the terminal shows then and whether that is the console's screen.
struct WatchedKeys : console::KeySource {
  std::optional<console::Key> next_key(std::optional<console::TimePoint> deadline) override {
    if (!script.key_waiting() && (!deadline || *deadline > script.now())) {
      waits.push_back(view->screen);
      if (!same_screen(view->screen, console->screen())) ++stale_waits;
    }
    return script.next_key(deadline);
  }
  console::TimePoint now() override { return script.now(); }
  bool key_waiting() override { return script.key_waiting(); }

  ScriptedKeys script;
  const fairwick::testing::ShownView* view = nullptr;
  const console::Console* console = nullptr;
  std::vector<console::Screen> waits;
  int stale_waits = 0;
};

struct Watched {
  Watched() {
    keys.view = &view;
    keys.console = &w.console;
  }
  // Runs from `first` until the program ends or the script has no key left.
  void run(Step first) {
    try {
      app::run(w.app, first);
    } catch (const fairwick::testing::ScriptEnded&) {
    }
  }
  fairwick::testing::ShownView view;
  WatchedKeys keys;
  fairwick::testing::MemoryPort port;
  fairwick::testing::MemoryStore files;
  Wiring w{keys, &view, port, files};
};

TEST(KeyWaits, TheScreenIsOnTheTerminalBeforeEveryWaitThatCanBlock) {
  // The title's timed pause, then the main menu.
  Watched start;
  start.files.files[league::league_file_name] = fairwick::testing::small_league_file;
  start.run(Step::start_up);
  ASSERT_EQ(start.keys.waits.size(), 2u);
  EXPECT_TRUE(shows(start.keys.waits[0], "PLEASE WAIT LOADING DATA"));
  EXPECT_TRUE(shows(start.keys.waits[1], "ENTER YOUR CHOICE"));
  EXPECT_EQ(start.keys.stale_waits, 0);

  // A sheet on a printer that is not ready, the pairs typed ahead: the retry waits cannot be
  // ended by them, so each shows the message.
  Watched sheet;
  sheet.w.league = fairwick::testing::week_league();
  sheet.port.not_ready_sends = 3;
  sheet.keys.script.type("yJUNE 3\rs1\r2\r3\r4\r");
  sheet.run(Step::print_routine);
  int printer_waits = 0;
  for (const console::Screen& s : sheet.keys.waits) printer_waits += shows(s, " PLEASE TURN ON THE PRINTER ");
  EXPECT_EQ(printer_waits, 3);
  EXPECT_EQ(sheet.keys.stale_waits, 0);
  EXPECT_TRUE(shows(sheet.keys.waits.back(), "ARE YOU SATISFIED WITH THIS WEEKS"));
}

// Keys typed before such a message are dropped; the key pressed the moment it reaches the
// terminal answers it.
TEST(KeyWaits, AMessageTakesTheKeyPressedAsItIsDrawn) {
  const std::string incomplete_league = [] {
    const std::string whole = fairwick::testing::small_league_file;
    return whole.substr(0, whole.find("JONES AL"));  // one player of two
  }();
  const struct {
    const char* name;
    Step step;
    const char* message;
    const char* league_file;  // none: no league file
    Step next;
  } cases[] = {
      {"stopped printout", Step::sheet_stopped, " THE PRINTOUT HAS BEEN STOPPED ", nullptr,
       Step::print_routine},
      {"no league file", Step::start_up, " THE FILE LEAGDAT. MUST BE IN THE SAME DIRECTORY", nullptr,
       Step::quit},
      {"league cut short", Step::start_up, " THE FILE LEAGDAT COULD NOT BE READ TO ITS END ",
       incomplete_league.c_str(), Step::main_menu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched t;
    if (c.league_file != nullptr) t.files.files[league::league_file_name] = c.league_file;
    t.keys.script.type("ab");  // typed before the message: dropped
    bool pressed = false;
    t.view.on_show = [&](const console::Screen& s) {
      if (!pressed && shows(s, c.message)) t.keys.script.add(" ");
      pressed = pressed || shows(s, c.message);
    };
    Next next = Step::main_menu;
    EXPECT_NO_THROW(next = run_step(t.w.app, {c.step, Stopped{"printer lp0: out of paper"}}))
        << "the key was lost";
    EXPECT_TRUE(pressed);
    EXPECT_EQ(next, c.next);
    EXPECT_TRUE(t.keys.script.empty());
    EXPECT_EQ(t.keys.script.elapsed(), 0) << "a timed message waited out its time";
  }
}

}  // namespace
}  // namespace fairwick::app
