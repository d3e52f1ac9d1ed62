// The renderer against libvterm: random pairs of frames, the second drawn over the first, must
// show on the terminal cell for cell.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "e2e/render_check.hpp"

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

}  // namespace
}  // namespace fairwick::e2e
