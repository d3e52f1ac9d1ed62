// The renderer against libvterm when rows move sideways in small ways: a heading in a coloured
// bar that grows by a few columns, a line of stars one column further left, text that keeps
// only a word or two in place. A character delete or insert may then be made at the start of
// the row or where the cursor stands, and the cells it brings in may take the pen's colours.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/renderer.hpp"
#include "e2e/render_check.hpp"

namespace fairwick::e2e {
namespace {

// A piece of a row: text in its colours from a column; blanks in a background show as a bar.
struct Piece {
  std::string text;
  int fg, bg, col;
};

void draw(console::Screen& s, const std::vector<std::vector<Piece>>& rows, int fg, int bg) {
  s.set_colours(console::Colours{fg, bg, 0});
  s.clear();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const Piece& p : rows[r]) {
      s.set_colours(console::Colours{p.fg, p.bg, 0});
      s.locate(static_cast<int>(r) + 1, p.col);
      for (const char ch : p.text) s.put_char(static_cast<std::uint8_t>(ch));
    }
  }
}

TEST(RendererOnATerminal, SmallSidewaysMovesShowCellForCell) {
  std::mt19937 rng(1725);
  const std::string words[] = {"PLAYER", "SCORE", "*", "NO.", "TO", "ADD NEW", "  ", "SEARCH FOR"};
  const auto text = [&] {
    std::string t = rng() % 2 == 0 ? " " : "";
    for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) t += words[rng() % 8] + " ";
    if (rng() % 4 == 0) t = std::string(1 + rng() % 40, '*');
    return t;
  };
  const auto colour = [&rng](int range) { return static_cast<int>(rng() % static_cast<unsigned>(range)); };
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::vector<Piece>> first(25);
    for (auto& row : first) {
      if (rng() % 3 == 0) continue;
      row.push_back(Piece{text(), colour(32), rng() % 3 == 0 ? colour(8) : 0, 1 + colour(40)});
      if (rng() % 3 == 0) row.push_back(Piece{text(), colour(16), colour(8), 45 + colour(20)});
    }
    std::vector<std::vector<Piece>> second = first;
    for (auto& row : second) {
      for (Piece& p : row) {
        if (rng() % 2 == 0) p.col = std::max(1, p.col + colour(17) - 8);
        // Only a word or two left where they were: a shift puts little right.
        if (rng() % 4 == 0) p.text = text() + p.text.substr(p.text.size() / 2);
        if (rng() % 5 == 0) p.bg = colour(8);
        if (rng() % 5 == 0) p.fg = colour(16);
      }
    }
    FramePair pair;
    if (round % 5 == 0) pair.cols = 83;
    draw(pair.first, first, colour(16), rng() % 4 == 0 ? colour(8) : 0);
    draw(pair.second, second, colour(16), rng() % 4 == 0 ? colour(8) : 0);
    pair.first.locate(colour(25) + 1, colour(80) + 1);
    pair.second.locate(colour(25) + 1, colour(80) + 1);
    const std::string mismatch = render_mismatch(pair);
    ASSERT_EQ(mismatch, "") << "round " << round;
  }
}

// A line of stars drawn one column further left: a delete at the start of the row, reached
// with a carriage return, beats moving to write a star and then erasing the last.
TEST(RendererOnATerminal, LineOneColumnFurtherLeftIsDeletedAtTheRowStart) {
  console::Screen before, after;
  for (auto* s : {&before, &after}) {
    s->set_colours(console::Colours{14, 0, 0});
    s->clear();
    s->locate(1, 30);
    for (const char ch : std::string("HEADING")) s->put_char(static_cast<std::uint8_t>(ch));
  }
  before.locate(2, 21);
  after.locate(2, 20);
  for (auto* s : {&before, &after}) {
    for (int n = 0; n < 40; ++n) s->put_char('*');
  }
  after.locate(1, 37);
  console::Renderer renderer;
  Emulator term(25, 80);
  term.play(renderer.render(before, 25, 80));
  const std::string bytes = renderer.render(after, 25, 80);
  term.play(bytes);
  EXPECT_EQ(term.mismatch(after), "");
  EXPECT_EQ(bytes, "\r\x1b[P\x1b[1;37H") << "sent " << bytes.size() << " bytes";
}

}  // namespace
}  // namespace fairwick::e2e
