// The renderer against libvterm: random pairs of frames, the second drawn over the first, must
// show on the terminal cell for cell; so must the one frame drawn for keys typed ahead.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/chain.hpp"
#include "app/wiring.hpp"
#include "console/renderer.hpp"
#include "e2e/render_check.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::e2e {
namespace {

TEST(RendererOnATerminal, RandomFramePairsShowCellForCell) {
  std::mt19937 rng(25080);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes(rng() % 400 + 2);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    const FramePair pair = frames_from_bytes(bytes.data(), bytes.size());
    const std::string mismatch = render_mismatch(pair);
    ASSERT_EQ(mismatch, "") << "round " << round << " on " << pair.rows << " x " << pair.cols;
  }
}

// The listing's case: the second frame is the first moved up by some rows, with new rows below.
TEST(RendererOnATerminal, ScrolledFramesShowCellForCell) {
  std::mt19937 rng(24);
  for (int round = 0; round < 300; ++round) {
    FramePair pair;
    if (round % 3 == 0) pair.rows = 27;
    for (auto* s : {&pair.first, &pair.second}) {
      s->set_colours(console::Colours{static_cast<int>(rng() % 16), static_cast<int>(rng() % 8), 0});
      s->clear();
      s->locate(25, 1);
      s->put_char('*');
    }
    const int lines = 24 + static_cast<int>(rng() % 10);
    const int more = static_cast<int>(rng() % 24) + 1;
    for (int line = 1; line <= lines + more; ++line) {
      const std::string text = "LINE " + std::to_string(line) + std::string(rng() % 60, '-');
      for (auto* s : {&pair.first, &pair.second}) {
        if (s == &pair.first && line > lines) continue;
        s->set_colours(console::Colours{line % 16, line % 8, 0});
        for (char ch : text) s->put_char(static_cast<std::uint8_t>(ch));
        s->line_end();
      }
    }
    const std::string mismatch = render_mismatch(pair);
    ASSERT_EQ(mismatch, "") << "round " << round;
  }
}

// Every frame the program sends, as a terminal of 25 x 80 gets it.
struct Frames : console::View {
  void show(const console::Screen& s) override { sent.push_back(renderer.render(s, 25, 80)); }
  console::Renderer renderer;
  std::vector<std::string> sent;
};

struct Session {
  std::vector<std::string> frames;
  console::Screen screen;  // what the program shows at the end
};

// The chain from the main menu over a full league: each key pressed as the program waits for
// it, or all of them typed ahead while the main menu shows.
Session run_keys(const std::vector<std::string>& keys, bool ahead) {
  fairwick::testing::ScriptedKeys script;
  Frames view;
  fairwick::testing::MemoryPort port;
  fairwick::testing::MemoryStore files;
  app::Wiring w(script, &view, port, files);
  w.league = fairwick::testing::full_league();
  if (ahead) script.hold();
  for (const std::string& k : keys) {
    if (!ahead) script.hold();
    script.add(k);
  }
  try {
    app::run(w.app, app::Step::main_menu);
  } catch (const fairwick::testing::ScriptEnded&) {
  }
  return {view.sent, w.console.screen()};
}

// One key per character.
std::vector<std::string> keys_of(const std::vector<std::string>& texts) {
  std::vector<std::string> keys;
  for (const std::string& t : texts) {
    for (char ch : t) keys.emplace_back(1, ch);
  }
  return keys;
}

TEST(RendererOnATerminal, KeysTypedAheadMakeOneFrameThatShowsWhatTheyLeadTo) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } cases[] = {
      {"the listing paged to its end", keys_of({"3", "\r", "\r", "\r", "\r", "\r"})},
      {"scores and points for two players",
       keys_of({"5", "PLAYER 7\r", "81\r", "E", "3\r", "C", "PLAYER 12\r", "79\r", "E", "2.5\r"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Session one_by_one = run_keys(c.keys, false);
    const Session ahead = run_keys(c.keys, true);
    ASSERT_GT(one_by_one.frames.size(), 2u);
    ASSERT_EQ(ahead.frames.size(), 2u) << "the main menu, then the screen the keys lead to";
    Emulator slow(25, 80);
    for (const std::string& f : one_by_one.frames) slow.play(f);
    Emulator fast(25, 80);
    for (const std::string& f : ahead.frames) fast.play(f);
    EXPECT_EQ(slow.mismatch(one_by_one.screen), "");
    EXPECT_EQ(fast.mismatch(one_by_one.screen), "") << "the same screen, cell for cell";
    EXPECT_EQ(fast.mismatch(ahead.screen), "");
  }
}

}  // namespace
}  // namespace fairwick::e2e
