// Tests of the renderer, on its bytes and on a small model of a terminal that plays them
// back (CUP, SGR, ED and the two modes the renderer sets; anything else fails the test).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/renderer.hpp"

namespace fairwick::console {
namespace {

// The SGR parameters a cell's colours must be sent with: written out here, not computed.
std::string sgr_of(int fg, int bg) {
  static const char* const fg_codes[] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                         "90", "94", "92", "96", "91", "95", "93", "97"};
  static const char* const bg_codes[] = {"40",  "44",  "42",  "46",  "41",  "45",  "43",  "47",
                                         "100", "104", "102", "106", "101", "105", "103", "107"};
  return std::string("0;") + (fg >= 16 ? "5;" : "") + fg_codes[fg % 16] + ";" + bg_codes[bg];
}

class FakeTerminal {
 public:
  struct Glyph {
    std::string text = "?";  // never written
    std::string sgr;
    friend bool operator==(const Glyph&, const Glyph&) = default;
  };

  FakeTerminal(int rows, int cols)
      : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

  void play(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "at " << i;
        std::size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        ASSERT_LT(j, bytes.size()) << "unfinished sequence";
        sequence(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        ASSERT_GE(lead, 0x20) << "control byte " << int{lead};
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        ASSERT_GE(row_, 1) << "text with the cursor unknown";
        Glyph& g = cells_[(row_ - 1) * cols_ + col_ - 1];
        g.text = bytes.substr(i, n);
        g.sgr = sgr_;
        if (col_ < cols_) ++col_;  // no autowrap: the last column is written over
        i += n;
      }
    }
  }

  const Glyph& at(int row, int col) const { return cells_[(row - 1) * cols_ + col - 1]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool autowrap() const { return autowrap_; }
  std::string row_text(int row) const {
    std::string s;
    for (int c = 1; c <= cols_; ++c) s += at(row, c).text;
    return s;
  }
  void scribble() {
    for (Glyph& g : cells_) g = Glyph{};
  }

 private:
  void sequence(const std::string& params, char final_byte) {
    if (final_byte == 'H') {
      const auto semi = params.find(';');
      ASSERT_NE(semi, std::string::npos) << params;
      row_ = std::stoi(params.substr(0, semi));
      col_ = std::stoi(params.substr(semi + 1));
      ASSERT_TRUE(row_ >= 1 && row_ <= rows_ && col_ >= 1 && col_ <= cols_) << params;
    } else if (final_byte == 'm') {
      sgr_ = params;
    } else if (final_byte == 'J' && params == "2") {
      for (Glyph& g : cells_) g = Glyph{" ", sgr_};
    } else if (params == "?7" && (final_byte == 'l' || final_byte == 'h')) {
      autowrap_ = final_byte == 'h';
    } else if (params == "?25" && final_byte == 'h') {
    } else {
      FAIL() << "unexpected sequence " << params << final_byte;
    }
  }

  int rows_, cols_;
  std::vector<Glyph> cells_;
  int row_ = 0, col_ = 0;
  std::string sgr_ = "?";
  bool autowrap_ = true;
};

class RendererTest : public ::testing::Test {
 protected:
  // Renders into the model terminal and checks that it then shows the screen.
  std::string render(int rows = 25, int cols = 80) {
    if (!term_ || rows != rows_ || cols != cols_) {
      term_.emplace(rows, cols);
      rows_ = rows;
      cols_ = cols;
    }
    std::string out = renderer_.render(screen_, rows, cols);
    term_->play(out);
    return out;
  }

  void expect_shows_screen() {
    const int top = (rows_ - 25) / 2, left = (cols_ - 80) / 2;
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const Cell& cell = screen_.cell(r, c);
        const FakeTerminal::Glyph expected{std::string(cp437_to_utf8(cell.ch)), sgr_of(cell.fg, cell.bg)};
        ASSERT_EQ(term_->at(top + r, left + c), expected) << "row " << r << " column " << c;
      }
    }
    EXPECT_EQ(term_->row(), top + screen_.row());
    EXPECT_EQ(term_->col(), left + std::min(screen_.col(), 80));
    EXPECT_FALSE(term_->autowrap());
  }

  void print(int row, int col, std::string_view text, Colours colours = normal_colours) {
    screen_.set_colours(colours);
    screen_.locate(row, col);
    for (char ch : text) screen_.put_char(static_cast<std::uint8_t>(ch));
  }

  Screen screen_;
  Renderer renderer_;
  std::optional<FakeTerminal> term_;
  int rows_ = 0, cols_ = 0;
};

TEST_F(RendererTest, FirstRenderPaintsEverything) {
  print(3, 5, "Hello \xc9\xcd\xbb", Colours{14, 1, 0});
  const std::string out = render();
  EXPECT_NE(out.find("\x1b[?7l"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;93;44mHello ╔═╗"), std::string::npos);
  expect_shows_screen();
}

TEST_F(RendererTest, NothingChangedSendsNothing) {
  print(10, 10, "Golf");
  render();
  EXPECT_EQ(render(), "");
  screen_.locate(10, 10);
  screen_.put_char('G');  // the same character again
  screen_.locate(10, 14);
  EXPECT_EQ(render(), "");
}

TEST_F(RendererTest, OneChangedCellSendsAMoveAndTheCharacter) {
  print(3, 5, "Hello", Colours{14, 1, 0});
  render();
  print(3, 5, "J", Colours{14, 1, 0});  // the cursor ends just after it
  EXPECT_EQ(render(), "\x1b[3;5H\x1b[0;93;44mJ");
  print(3, 6, "\x82", Colours{0, 3, 0});
  EXPECT_EQ(render(), "\x1b[0;30;46mé");
  expect_shows_screen();
}

TEST_F(RendererTest, AdjacentChangesNeedOneMove) {
  render();
  print(5, 10, "abc");
  print(5, 20, "d");
  const std::string out = render();
  EXPECT_EQ(out, "\x1b[5;10H\x1b[0;93;40mabc\x1b[5;20Hd");
  expect_shows_screen();
}

TEST_F(RendererTest, ShortGapIsWrittenOverInsteadOfMoving) {
  print(5, 10, "abcdef");
  render();
  print(5, 10, "X");
  print(5, 12, "Y");  // 'b' between them is sent again: shorter than a move
  const std::string out = render();
  EXPECT_EQ(out, "\x1b[5;10H\x1b[0;93;40mXbY");
  expect_shows_screen();
}

TEST_F(RendererTest, ColoursMapToAnsi) {
  const struct {
    int fg, bg;
    const char* sgr;
  } cases[] = {
      {0, 3, "\x1b[0;30;46m"},    {14, 0, "\x1b[0;93;40m"},   {16, 3, "\x1b[0;5;30;46m"},
      {1, 4, "\x1b[0;34;41m"},    {6, 5, "\x1b[0;33;45m"},    {7, 2, "\x1b[0;37;42m"},
      {8, 6, "\x1b[0;90;43m"},    {9, 7, "\x1b[0;94;47m"},    {12, 1, "\x1b[0;91;44m"},
      {31, 0, "\x1b[0;5;97;40m"}, {20, 7, "\x1b[0;5;31;47m"},
  };
  for (const auto& c : cases) {
    print(1, 1, "x", Colours{c.fg, c.bg, 0});
    const std::string out = render();
    EXPECT_NE(out.find(std::string(c.sgr) + "x"), std::string::npos) << c.fg << "/" << c.bg << ": " << out;
  }
}

TEST_F(RendererTest, LargerTerminalShowsTheScreenCentredOnTheBorderColour) {
  screen_.set_colours(banner_colours);  // border 3: cyan
  print(1, 1, "Top left", banner_colours);
  render(30, 100);
  expect_shows_screen();
  const FakeTerminal::Glyph border{" ", sgr_of(7, 3)};
  for (int r = 1; r <= 30; ++r) {
    for (int c = 1; c <= 100; ++c) {
      const bool inside = r >= 3 && r <= 27 && c >= 11 && c <= 90;
      if (!inside) {
        ASSERT_EQ(term_->at(r, c), border) << r << "," << c;
      }
    }
  }
  EXPECT_EQ(term_->at(3, 11).text, "T");

  // A new border colour repaints the surround only.
  print(1, 1, "Top left", Colours{0, 3, 12});
  const std::string out = render(30, 100);
  EXPECT_EQ(out.find("Top"), std::string::npos);
  EXPECT_EQ(term_->at(1, 1), (FakeTerminal::Glyph{" ", sgr_of(7, 12)}));
  EXPECT_EQ(term_->at(30, 100), (FakeTerminal::Glyph{" ", sgr_of(7, 12)}));
  expect_shows_screen();
}

TEST_F(RendererTest, SmallTerminalShowsOnlyANoticeUntilItIsBigEnough) {
  print(2, 2, "League");
  render();
  std::string out = render(20, 70);
  EXPECT_NE(out.find("this one is 70 x 20"), std::string::npos) << out;
  EXPECT_EQ(out.find("League"), std::string::npos);
  EXPECT_EQ(render(20, 70), "");
  out = render(20, 30);  // narrower than the notice: it is wrapped
  const std::string all = [&] {
    std::string s;
    for (int r = 1; r <= 20; ++r) s += term_->row_text(r) + "\n";
    return s;
  }();
  for (const char* word : {"FAIRWICK", "least", "enlarge"})
    EXPECT_NE(all.find(word), std::string::npos) << all;
  EXPECT_NE(out.find("30 x 20"), std::string::npos);
  render(3, 8);  // tiny: what fits, and nothing outside the terminal
  render(0, 0);
  render(25, 80);
  expect_shows_screen();
}

TEST_F(RendererTest, PendingWrapShowsTheCursorAtColumn80) {
  print(2, 1, std::string(80, '-'));
  ASSERT_EQ(screen_.col(), 81);
  render();
  expect_shows_screen();
}

TEST_F(RendererTest, InvalidateRepaintsEverything) {
  print(12, 30, "Handicaps");
  render();
  term_->scribble();
  renderer_.invalidate();
  render();
  expect_shows_screen();
}

// Random edits of cells, colours and cursor, rendered one batch at a time, keep the terminal
// showing the screen; bottom-right cell included.
TEST_F(RendererTest, ManyRandomUpdatesKeepTheTerminalInStep) {
  std::mt19937 rng(80);
  std::uint64_t total = 0;
  for (int round = 0; round < 300; ++round) {
    const int edits = static_cast<int>(rng() % 12);
    for (int e = 0; e < edits; ++e) {
      screen_.set_colours(Colours{static_cast<int>(rng() % 32), static_cast<int>(rng() % 8), 0});
      screen_.locate(static_cast<int>(rng() % 25) + 1, static_cast<int>(rng() % 80) + 1);
      const int len = static_cast<int>(rng() % 6);
      for (int i = 0; i < len; ++i) screen_.put_char(static_cast<std::uint8_t>(rng() % 256));
    }
    if (rng() % 40 == 0) screen_.clear();
    if (rng() % 20 == 0) {
      screen_.locate(25, 80);
      screen_.put_char('#');
    }
    total += render().size();
    expect_shows_screen();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(renderer_.bytes_sent(), total);
}

}  // namespace
}  // namespace fairwick::console
