// The renderer against libvterm when a part of the screen moves: the second frame is the first
// with a block of rows moved up or down (the rows it leaves get new text), as when a menu is
// drawn over another with its lines a few rows lower.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "e2e/render_check.hpp"

namespace fairwick::e2e {
namespace {

struct Line {
  std::string text;
  int fg, bg, col;
};

void draw(console::Screen& s, const std::vector<Line>& lines) {
  s.set_colours(console::Colours{14, 0, 0});
  s.clear();
  for (std::size_t r = 0; r < lines.size(); ++r) {
    s.set_colours(console::Colours{lines[r].fg, lines[r].bg, 0});
    s.locate(static_cast<int>(r) + 1, lines[r].col);
    for (const char ch : lines[r].text) s.put_char(static_cast<std::uint8_t>(ch));
  }
}

TEST(RendererOnATerminal, BlocksOfRowsMovedUpOrDownShowCellForCell) {
  std::mt19937 rng(2580);
  const auto line = [&rng] {
    const std::string words[] = {"1) START", "*****", "PLAYER", "  ", "====", "HANDICAP", "X"};
    std::string text;
    for (int n = static_cast<int>(rng() % 6); n > 0; --n) text += words[rng() % 7] + " ";
    return Line{text, static_cast<int>(rng() % 16), static_cast<int>(rng() % 3 == 0 ? rng() % 8 : 0),
                static_cast<int>(rng() % 30) + 1};
  };
  for (int round = 0; round < 1500; ++round) {
    std::vector<Line> first(25);
    for (Line& l : first) l = line();
    std::vector<Line> second = first;
    const int top = static_cast<int>(rng() % 24);
    const int bottom = top + 1 + static_cast<int>(rng() % (24 - top));
    const int k = 1 + static_cast<int>(rng() % (bottom - top));
    const bool down = rng() % 2 == 0;
    for (int r = top; r <= bottom; ++r) {
      const int from = down ? r - k : r + k;
      second[r] = from >= top && from <= bottom ? first[from] : line();
    }
    if (rng() % 3 == 0) second[rng() % 25] = line();
    FramePair pair;
    if (round % 4 == 0) pair.rows = 28;
    draw(pair.first, first);
    draw(pair.second, second);
    pair.second.locate(static_cast<int>(rng() % 25) + 1, static_cast<int>(rng() % 80) + 1);
    const std::string mismatch = render_mismatch(pair);
    ASSERT_EQ(mismatch, "") << "round " << round;
  }
}

// Rows whose text moved sideways by a few columns, as when a line of stars is drawn one column
// further left: a character delete or insert may bring it in place.
TEST(RendererOnATerminal, RowsMovedSidewaysShowCellForCell) {
  std::mt19937 rng(8025);
  for (int round = 0; round < 1500; ++round) {
    std::vector<Line> first(25);
    for (Line& l : first) {
      l = Line{std::string(rng() % 40, static_cast<char>('A' + rng() % 3)) + " TEXT " + std::to_string(rng()),
               static_cast<int>(rng() % 16), static_cast<int>(rng() % 3 == 0 ? rng() % 8 : 0),
               static_cast<int>(rng() % 30) + 10};
    }
    std::vector<Line> second = first;
    for (Line& l : second) {
      if (rng() % 2 == 0) l.col += static_cast<int>(rng() % 17) - 8;
      if (rng() % 5 == 0) l.bg = static_cast<int>(rng() % 8);
    }
    FramePair pair;
    if (round % 4 == 0) pair.cols = 84;
    draw(pair.first, first);
    draw(pair.second, second);
    const std::string mismatch = render_mismatch(pair);
    ASSERT_EQ(mismatch, "") << "round " << round;
  }
}

}  // namespace
}  // namespace fairwick::e2e
