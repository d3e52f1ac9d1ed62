// Tests of the renderer, on its bytes and on a small strict model of a terminal that plays them
// back: the cursor moves, SGR, the erases, the scrolling region and the two modes the renderer
// sets, as every current terminal does them; anything else fails the test.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/renderer.hpp"
#include "text/cp437.hpp"

namespace fairwick::console {
namespace {

// play() splits the bytes into text, control bytes and escape sequences; sequence() carries out
// the last kind. Rows and columns count from 1, and row 0 means the cursor is unknown. Colours are
// held as console numbers, so cells compare directly with those of a Screen.
class FakeTerminal {
 public:
  // One cell of the terminal; text holds the whole UTF-8 sequence of its character.
  struct Glyph {
    std::string text = "?";  // never written
    int fg = -2, bg = -2;    // -1: the terminal's default; -2: never written
    bool blink = false;
  };

  FakeTerminal(int rows, int cols)
      : rows_(rows),
        cols_(cols),
        bottom_(rows),
        cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

  // The ASSERT and FAIL macros return only from the function they stand in, so a failure inside
  // sequence() is looked for after the call to stop the playback too.
  void play(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "at " << i;
        std::size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        ASSERT_LT(j, bytes.size()) << "unfinished sequence";
        // The final byte is the first one from 0x40 to 0x7E: "\x1b[3;5H" is passed on as "3;5" and
        // 'H'.
        sequence(bytes.substr(i + 2, j - i - 2), bytes[j]);
        if (::testing::Test::HasFatalFailure()) return;
        i = j + 1;
      } else if (lead < 0x20) {
        ASSERT_GE(row_, 1) << "control byte with the cursor unknown";
        if (lead == '\r') {
          col_ = 1;
        } else if (lead == '\n') {
          // At the bottom of the scrolling region a line feed scrolls the region; elsewhere it
          // moves down and stops at the last row. The column stays, so a new line needs '\r' as
          // well.
          if (row_ == bottom_) {
            scroll_up(1);
          } else if (row_ < rows_) {
            ++row_;
          }
        } else if (lead == '\b') {
          if (col_ > 1) --col_;
        } else {
          FAIL() << "control byte " << int{lead};
        }
        ++i;
      } else {
        // The length follows from the UTF-8 lead byte: é starts with 0xC3 and has two bytes, ═
        // starts with 0xE2 and has three. CP437 has no character that needs four.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        ASSERT_GE(row_, 1) << "text with the cursor unknown";
        // Wrapping is not modelled, so text is accepted only once autowrap has been switched off.
        ASSERT_FALSE(autowrap_) << "text written with autowrap on";
        at(row_, col_) = Glyph{bytes.substr(i, n), fg_, bg_, blink_};
        last_ = at(row_, col_);
        if (col_ < cols_) ++col_;  // no autowrap: the cursor stays in the last column
        i += n;
      }
    }
  }

  // Cells lie row by row: with 80 columns, row 2 column 1 is index 80. The range is not checked
  // here; the callers keep to it.
  Glyph& at(int row, int col) { return cells_[(row - 1) * cols_ + col - 1]; }
  const Glyph& at(int row, int col) const { return cells_[(row - 1) * cols_ + col - 1]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool autowrap() const { return autowrap_; }
  std::string row_text(int row) const {
    std::string s;
    for (int c = 1; c <= cols_; ++c) s += at(row, c).text;
    return s;
  }
  // Only the cells are forgotten; cursor, pen and modes stay as the renderer left them.
  void scribble() {
    for (Glyph& g : cells_) g = Glyph{};
  }

 private:
  // Erased cells take the pen's colours, and on some terminals its blinking.
  Glyph blank() const { return Glyph{" ", fg_, bg_, blink_}; }

  // The ends are clamped, so a count may reach past the row: 20 cells from column 70 stop at
  // column 80.
  void erase(int row, int from, int to) {
    for (int c = std::max(from, 1); c <= std::min(to, cols_); ++c) at(row, c) = blank();
  }

  // Going from the top down reads each source row before it is overwritten. With a region of 1 to
  // 24 and n = 1, row 1 takes row 2, row 24 becomes blank and row 25 is untouched.
  void scroll_up(int n) {
    for (int r = top_; r <= bottom_; ++r) {
      for (int c = 1; c <= cols_; ++c) at(r, c) = r + n <= bottom_ ? at(r + n, c) : blank();
    }
  }

  // The order is the reverse of scroll_up for the same reason: from the top down, the first rows
  // would be copied over and over.
  void scroll_down(int n) {
    for (int r = bottom_; r >= top_; --r) {
      for (int c = 1; c <= cols_; ++c) at(r, c) = r - n >= top_ ? at(r - n, c) : blank();
    }
  }

  // ANSI colour numbers to console colours, written out here.
  static int console_colour(int ansi) {
    // The two numberings swap the bits for red and blue: ANSI 1, red, is console 4, and ANSI 6,
    // cyan, is console 3.
    static const int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[ansi];
  }

  // Parameters act in order on the pen: "0;93;40" resets it, then sets ink 14 (3 becomes 6, plus
  // 8) and background 0. Bold is not accepted, so bright inks have to come as 90 to 97.
  void sgr(const std::vector<int>& ps) {
    for (int p : ps) {
      if (p == 0) {
        // No screen cell has colour -1, so a cell written in the terminal's defaults does not pass
        // for black.
        fg_ = bg_ = -1;
        blink_ = false;
      } else if (p == 5 || p == 25) {
        blink_ = p == 5;
      } else if (p >= 30 && p <= 37) {
        fg_ = console_colour(p - 30);
      } else if (p >= 90 && p <= 97) {
        fg_ = console_colour(p - 90) + 8;
      } else if (p >= 40 && p <= 47) {
        bg_ = console_colour(p - 40);
      } else if (p >= 100 && p <= 107) {
        bg_ = console_colour(p - 100) + 8;
      } else {
        FAIL() << "unexpected SGR " << p;
      }
    }
  }

  // The order of the branches matters: private modes have no plain number list, and sequences that
  // work without a known cursor come before the check that demands one.
  void sequence(const std::string& params, char final_byte) {
    if (!params.empty() && params[0] == '?') {
      if (params == "?7" && (final_byte == 'l' || final_byte == 'h')) {
        // Showing the cursor is accepted without being recorded; hiding it fails.
        autowrap_ = final_byte == 'h';
      } else if (!(params == "?25" && final_byte == 'h')) {
        FAIL() << "unexpected mode " << params << final_byte;
      }
      return;
    }
    std::vector<int> ps;
    std::size_t start = 0;
    for (;;) {
      const std::size_t semi = params.find(';', start);
      const std::string p =
          params.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      // Checked before std::stoi, which would throw on text without digits.
      ASSERT_EQ(p.find_first_not_of("0123456789"), std::string::npos) << params << final_byte;
      // An empty parameter counts as 0, so ps has at least one entry even for "\x1b[K".
      ps.push_back(p.empty() ? 0 : std::stoi(p));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    // A missing or zero parameter takes the default: "\x1b[S" scrolls by one row and "\x1b[r" sets
    // the region to the whole terminal.
    const auto param = [&ps](std::size_t i, int fallback) {
      return i < ps.size() && ps[i] != 0 ? ps[i] : fallback;
    };
    if (final_byte == 'm') return sgr(ps);
    if (final_byte == 'H') {
      ASSERT_LE(ps.size(), 2U);
      row_ = param(0, 1);
      col_ = param(1, 1);
      ASSERT_TRUE(row_ <= rows_ && col_ <= cols_) << params;
      return;
    }
    // Clearing does not move the cursor, so if it was unknown before, it still is.
    if (final_byte == 'J') {
      ASSERT_EQ(params, "2");
      for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);
      return;
    }
    // Setting the region also puts the cursor at row 1, column 1, so a renderer has to move it
    // again after each scroll it wraps in a region.
    if (final_byte == 'r') {
      top_ = param(0, 1);
      bottom_ = param(1, rows_);
      ASSERT_LT(top_, bottom_);
      ASSERT_LE(bottom_, rows_);
      row_ = col_ = 1;
      return;
    }
    // Scrolling acts on the region alone and leaves the cursor where it is.
    if (final_byte == 'S') return scroll_up(param(0, 1));
    if (final_byte == 'T') return scroll_down(param(0, 1));
    ASSERT_GE(row_, 1) << "a sequence relative to an unknown cursor: " << params << final_byte;
    ASSERT_LE(ps.size(), 1U);
    const int n = param(0, 1);
    switch (final_byte) {
      case 'A':
        row_ = std::max(row_ - n, 1);
        break;
      case 'B':
        row_ = std::min(row_ + n, rows_);
        break;
      case 'C':
        col_ = std::min(col_ + n, cols_);
        break;
      case 'D':
        col_ = std::max(col_ - n, 1);
        break;
      case 'G':
        ASSERT_LE(n, cols_);
        col_ = n;
        break;
      case 'd':
        ASSERT_LE(n, rows_);
        row_ = n;
        break;
      case 'X':
        // The cursor does not move; a run of erased cells needs a separate move to get behind it.
        erase(row_, col_, col_ + n - 1);
        break;
      case 'P':  // the rest of the row moves left; blanks come in at its end
        // Left to right, so that each source cell is read before it is replaced. At column 10 with
        // n = 2, column 10 takes column 12, and columns 79 and 80 of 80 become blank.
        for (int c = col_; c <= cols_; ++c) at(row_, c) = c + n <= cols_ ? at(row_, c + n) : blank();
        break;
      case '@':  // the rest of the row moves right; blanks come in at the cursor
        // Right to left, as the cells move the other way.
        for (int c = cols_; c >= col_; --c) at(row_, c) = c - n >= col_ ? at(row_, c - n) : blank();
        break;
      case 'b':
        ASSERT_FALSE(last_.text.empty()) << "REP with no character before it";
        for (int k = 0; k < n; ++k) {
          at(row_, col_) = last_;
          if (col_ < cols_) ++col_;
        }
        break;
      case 'K': {
        const int mode = ps[0];
        ASSERT_LE(mode, 2);
        // Mode 0 erases from the cursor to the end, 1 from the start up to and including the
        // cursor, 2 the whole row.
        erase(row_, mode == 0 ? col_ : 1, mode == 1 ? col_ : cols_);
        break;
      }
      default:
        FAIL() << "unexpected sequence " << params << final_byte;
    }
  }

  int rows_, cols_;
  int top_ = 1, bottom_;
  std::vector<Glyph> cells_;
  // The cursor stays unknown until an absolute move or a region change places it.
  int row_ = 0, col_ = 0;
  // The pen starts as never set, so text sent before the first colour sequence fails the
  // comparison.
  int fg_ = -2, bg_ = -2;
  bool blink_ = false;
  // Autowrap starts on, so the renderer has to switch it off itself.
  bool autowrap_ = true;
  Glyph last_{"", -2, -2, false};  // the character written last, which REP repeats
};

// How a terminal cell must look to show a screen cell: a blank has no foreground to see.
::testing::AssertionResult looks_like(const FakeTerminal::Glyph& g, const Cell& cell) {
  const std::string text(text::cp437_to_utf8(cell.ch));
  const bool blank = text == " ";
  // Bit 16 of the foreground is blinking and the low four bits are the ink: 16 is blinking black,
  // 31 is blinking 15. Background and blinking are compared even for a blank.
  const bool ok = g.text == text && g.bg == cell.bg && g.blink == ((cell.fg & 16) != 0) &&
                  (blank || g.fg == (cell.fg & 15));
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "shows [" << g.text << "] fg " << g.fg << " bg " << g.bg << " blink " << g.blink << ", wanted ["
         << text << "] fg " << int{cell.fg} << " bg " << int{cell.bg};
}

::testing::AssertionResult is_border(const FakeTerminal::Glyph& g, int border) {
  if (g.text == " " && g.bg == border && !g.blink) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "shows [" << g.text << "] bg " << g.bg << ", wanted border " << border;
}

// Screen, renderer and model terminal live through a whole test, so each render is checked as a
// change on top of the earlier ones.
class RendererTest : public ::testing::Test {
 protected:
  // Renders into the model terminal and checks that it then shows the screen.
  std::string render(int rows = 25, int cols = 80) {
    // Another size gets a new terminal whose cells were never written, so leaving out part of the
    // repaint shows up.
    if (!term_ || rows != rows_ || cols != cols_) {
      term_.emplace(rows, cols);
      rows_ = rows;
      cols_ = cols;
    }
    std::string out = renderer_.render(screen_, rows, cols);
    term_->play(out);
    return out;
  }

  // Usable only from 25 by 80 upwards. A failed ASSERT leaves just this function, so tests that
  // call it in a loop look at HasFatalFailure() themselves.
  void expect_shows_screen() {
    // An odd surplus goes below and to the right: 28 by 83 gives top 1 and left 1, with two rows
    // below and two columns on the right.
    const int top = (rows_ - 25) / 2, left = (cols_ - 80) / 2;
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const bool inside = r > top && r <= top + 25 && c > left && c <= left + 80;
        if (inside) {
          ASSERT_TRUE(looks_like(term_->at(r, c), screen_.cell(r - top, c - left)))
              << "row " << r << " column " << c;
        } else {
          ASSERT_TRUE(is_border(term_->at(r, c), screen_.border())) << "row " << r << " column " << c;
        }
      }
    }
    EXPECT_EQ(term_->row(), top + screen_.row());
    // After a character in column 80 the screen's column is 81, while the terminal's cursor stays
    // at 80.
    EXPECT_EQ(term_->col(), left + std::min(screen_.col(), 80));
    EXPECT_FALSE(term_->autowrap());
  }

  // The text is taken as CP437 bytes, one per cell. The colours and the cursor behind the text
  // stay set, which the expected bytes depend on.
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

TEST_F(RendererTest, FirstRenderClearsAndWritesOnlyWhatIsNotBlank) {
  print(3, 5, "Hello \xc9\xcd\xbb", Colours{14, 1, 0});
  const std::string out = render();
  // The clear is done in background 0, which most of the screen has. Ink 14 is already set by
  // then, so only the background, 44, is sent before the text.
  EXPECT_EQ(out, "\x1b[?7l\x1b[?25h\x1b[0;93;40m\x1b[2J\x1b[3;5H\x1b[44mHello ╔═╗");
  expect_shows_screen();
}

TEST_F(RendererTest, NothingChangedSendsNothing) {
  print(10, 10, "Golf");
  render();
  EXPECT_EQ(render(), "");
  screen_.locate(10, 10);
  screen_.put_char('G');  // the same character again
  // Puts the cursor back behind "Golf"; otherwise the move alone would send bytes.
  screen_.locate(10, 14);
  EXPECT_EQ(render(), "");
  screen_.set_colours(Colours{3, 0, 0});
  screen_.locate(10, 20);
  screen_.put_char(' ');  // a blank in another ink looks the same
  screen_.locate(10, 14);
  EXPECT_EQ(render(), "");
}

// Moves are relative where that is shorter, colour changes send only what changed, and the
// cursor is known after a character in the last column.
TEST_F(RendererTest, UpdatesSendTheShortestMovesAndColourChanges) {
  print(3, 5, "Hello", Colours{14, 1, 0});
  render();
  const struct {
    int row, col;
    const char* text;
    Colours colours;
    const char* bytes;
  } steps[] = {
      {3, 5, "J", Colours{14, 1, 0}, "\x1b[5GJ"},        // back along the row: column only
      {3, 6, "\x82", Colours{0, 3, 0}, "\x1b[30;46mé"},  // right after it: no move at all
      {3, 10, "Y", Colours{0, 3, 0}, "\x1b[3CY"},        // a short step right
  };
  // Each step starts from the cursor and pen the last one left: J ends at column 6, so é needs no
  // move, and from column 7 three steps right reach 10.
  for (const auto& s : steps) {
    print(s.row, s.col, s.text, s.colours);
    EXPECT_EQ(render(), s.bytes) << s.text;
    expect_shows_screen();
  }
  print(3, 80, "E", Colours{0, 3, 0});
  print(4, 1, "F", Colours{0, 3, 0});
  EXPECT_EQ(render(), "\x1b[80GE\n\rF");  // after column 80 the cursor stays there
  print(4, 2, "G", Colours{16, 3, 0});
  // Ink 16 is black as before, now blinking, so a single 5 is enough.
  EXPECT_EQ(render(), "\x1b[5mG");
  expect_shows_screen();
}

TEST_F(RendererTest, ShortGapIsWrittenOverInsteadOfMoving) {
  print(5, 10, "abcdef");
  render();
  print(5, 10, "X");
  print(5, 12, "Y");  // 'b' between them is sent again: shorter than a move
  // The cursor was at column 16, six right of the X. Sending b again costs one byte, a move over
  // it at least three.
  EXPECT_EQ(render(), "\x1b[6DXbY");
  expect_shows_screen();
}

TEST_F(RendererTest, ColoursMapToAnsi) {
  const int cases[][2] = {{0, 3}, {14, 0}, {16, 3}, {1, 4},  {6, 5}, {7, 2},
                          {8, 6}, {9, 7},  {12, 1}, {31, 0}, {20, 7}};
  for (const auto& c : cases) {
    // Each pair overwrites the same cell, so every change from one pen to the next is exercised,
    // such as blinking going off between {16, 3} and {1, 4}.
    print(1, 1, "x", Colours{c[0], c[1], 0});
    render();
    expect_shows_screen();
  }
}

// Blanks are erased in their colour: to the end of a row, to its start, a run, a whole row.
TEST_F(RendererTest, BlanksAreErasedNotWritten) {
  screen_.set_colours(Colours{14, 1, 0});
  screen_.clear();
  print(5, 1, std::string(80, 'x'), Colours{14, 1, 0});
  print(6, 1, std::string(80, 'y'), Colours{14, 1, 0});
  print(7, 1, std::string(80, 'z'), Colours{14, 1, 0});
  render();
  print(5, 41, std::string(40, ' '), Colours{14, 1, 0});  // the end of a row
  // The erase leaves the cursor at column 41, but the screen's is behind column 80, hence the last
  // move.
  EXPECT_EQ(render(), "\x1b[5;41H\x1b[44m\x1b[K\x1b[80G");
  expect_shows_screen();
  print(6, 1, std::string(40, ' '), Colours{14, 1, 0});  // the start of a row
  // From row 5, column 80, two control bytes reach the start of row 6. Erasing 40 cells does not
  // move the cursor, so it is sent on to 41.
  EXPECT_EQ(render(), "\n\r\x1b[40X\x1b[41G");
  print(7, 1, std::string(60, ' '), Colours{14, 1, 0});
  screen_.locate(7, 60);
  // Going to column 60 first lets one erase take everything up to it, and leaves the cursor where
  // the screen wants it.
  EXPECT_EQ(render(), "\n\x1b[60G\x1b[1K");
  expect_shows_screen();
  print(10, 1, std::string(80, 'q'), Colours{14, 1, 0});
  render();
  print(10, 1, std::string(80, ' '), Colours{14, 1, 0});  // the whole row
  print(10, 38, "abc", Colours{14, 1, 0});
  // Erasing a whole row works from any column, so the cursor goes straight to where abc begins.
  EXPECT_EQ(render(), "\x1b[38G\x1b[2Kabc");
  expect_shows_screen();
}

TEST_F(RendererTest, LargerTerminalShowsTheScreenCentredOnTheBorderColour) {
  screen_.set_colours(banner_colours);  // border 3: cyan
  print(1, 1, "Top left", banner_colours);
  render(30, 100);
  expect_shows_screen();
  // 30 by 100 leaves two rows above and ten columns to the left.
  EXPECT_EQ(term_->at(3, 11).text, "T");

  // A new border colour repaints the surround only, and never by clearing the terminal.
  print(1, 1, "Top left", Colours{0, 3, 12});
  const std::string out = render(30, 100);
  EXPECT_EQ(out.find("Top"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  expect_shows_screen();
  screen_.set_colours(normal_colours);
  screen_.clear();
  // Even with the whole screen emptied, a clear would give the surround the same colour as the
  // screen.
  EXPECT_EQ(render(30, 100).find("\x1b[2J"), std::string::npos);
  expect_shows_screen();
}

TEST_F(RendererTest, ExactSizeTerminalIsClearedWhenThatIsCheaper) {
  for (int r = 1; r <= 24; ++r) print(r, 1, std::string(80, static_cast<char>('a' + r)));
  render();
  screen_.clear();
  print(12, 30, "Clear");
  const std::string out = render();
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << out;
  // Erasing 24 rows one by one takes at least 72 bytes, so this limit allows only a single clear,
  // a move and the word.
  EXPECT_LT(out.size(), 30U);
  expect_shows_screen();
}

TEST_F(RendererTest, LinesScrollingUpAreSentAsAScrollAndTheNewRows) {
  for (const int rows : {25, 31}) {
    SCOPED_TRACE(rows);
    screen_ = Screen{};
    screen_.clear();
    print(25, 1, "Row 25 stays", Colours{0, 3, 0});
    // The screen was replaced, so the renderer must not build on what it showed for the previous
    // size.
    renderer_.invalidate();
    for (int line = 1; line <= 30; ++line) {
      screen_.set_colours(normal_colours);
      for (char ch : "LINE " + std::to_string(line) + std::string(40, '.'))
        screen_.put_char(static_cast<std::uint8_t>(ch));
      screen_.line_end();
      const std::string out = render(rows, 80);
      expect_shows_screen();
      if (HasFatalFailure()) return;
      if (line > 24) {
        EXPECT_NE(out.find(rows == 25 ? "\x1b[1;24r\x1b[S\x1b[r" : "\x1b[4;27r\x1b[S\x1b[r"),
                  std::string::npos)
            << out;
        // The new line has 47 characters and the scroll 13 bytes, which leaves 20 for moves and no
        // room for a second line.
        EXPECT_LT(out.size(), 80U) << out;
      }
    }
  }
}

TEST_F(RendererTest, SmallTerminalShowsOnlyANoticeUntilItIsBigEnough) {
  print(2, 2, "League");
  render();
  std::string out = render(20, 70);
  EXPECT_NE(out.find("this one is 70 x 20"), std::string::npos) << out;
  EXPECT_EQ(out.find("League"), std::string::npos);
  // The notice is remembered like a screen: the same size again sends nothing.
  EXPECT_EQ(render(20, 70), "");
  out = render(20, 30);  // narrower than the notice: it is wrapped
  // Rows are joined with line ends, so a word broken across two rows would not be found.
  const std::string all = [&] {
    std::string s;
    for (int r = 1; r <= 20; ++r) s += term_->row_text(r) + "\n";
    return s;
  }();
  for (const char* word : {"FAIRWICK", "least", "enlarge"})
    EXPECT_NE(all.find(word), std::string::npos) << all;
  EXPECT_NE(out.find("30 x 20"), std::string::npos);
  render(3, 8);  // tiny: what fits, and nothing outside the terminal
  // With no cells at all, even a move to row 1, column 1 would fail in the model.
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
  // Spoils the terminal behind the renderer's back; without invalidate() it would see no change
  // and send nothing.
  term_->scribble();
  renderer_.invalidate();
  render();
  expect_shows_screen();
}

TEST_F(RendererTest, RunsOfOneCharacterGoOutAsOneAndARepeatWhereTheTerminalHasIt) {
  print(5, 20, std::string(40, '*') + "ab" + std::string(3, '-'));
  render();
  print(7, 20, std::string(40, '*') + "ab" + std::string(3, '-'));
  renderer_.allow_repeat(true);
  // Three dashes are cheaper written than repeated.
  EXPECT_EQ(render(), "\x1b[7;20H*\x1b[39bab---");
  expect_shows_screen();
  for (int round = 0; round < 2; ++round) {
    std::mt19937 rng(round);
    for (int n = 0; n < 200; ++n) {
      screen_.set_colours(Colours{static_cast<int>(rng() % 32), static_cast<int>(rng() % 8), 0});
      screen_.locate(static_cast<int>(rng() % 25) + 1, static_cast<int>(rng() % 80) + 1);
      // About a quarter box lines, a quarter blanks and half letters from A to C: few characters,
      // so that neighbouring runs often join.
      const auto ch = static_cast<std::uint8_t>(rng() % 4 == 0   ? 0xCD
                                                : rng() % 3 == 0 ? ' '
                                                                 : 'A' + rng() % 3);
      for (int i = static_cast<int>(rng() % 50); i > 0; --i) screen_.put_char(ch);
      render();
      expect_shows_screen();
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(RendererTest, RowsMovedDownOrUpInAPartOfTheScreenAreScrolledThere) {
  // Draws the same page with its list starting at first_row, so two calls differ only by where the
  // list stands.
  const auto page = [this](int first_row) {
    screen_.set_colours(normal_colours);
    screen_.clear();
    print(1, 30, "A HEADING THAT STAYS");
    for (int i = 0; i < 10; ++i)
      print(first_row + i, 10, "LINE NUMBER " + std::to_string(i) + " OF A LIST THAT MOVES");
    print(25, 1, "Row 25 stays", Colours{0, 3, 0});
  };
  page(5);
  render();
  page(7);
  std::string out = render();
  expect_shows_screen();
  EXPECT_NE(out.find("\x1b[2T"), std::string::npos) << out;
  // A list line has 34 characters, so 60 bytes cannot hold two of them; the list has to be moved,
  // not sent again.
  EXPECT_LT(out.size(), 60U) << out;
  page(4);
  out = render();
  expect_shows_screen();
  EXPECT_NE(out.find("\x1b[3S"), std::string::npos) << out;
  EXPECT_LT(out.size(), 60U) << out;
}

// Random edits of cells, colours, blanks, clears, scrolling and cursor, rendered one batch at a
// time, keep the terminal showing the screen; bottom-right cell and a larger terminal included.
TEST_F(RendererTest, ManyRandomUpdatesKeepTheTerminalInStep) {
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{28, 83}}) {
    std::mt19937 rng(80);
    // The counter runs on over the renderer's life, so the second size starts from the first one's
    // total.
    std::uint64_t total = renderer_.bytes_sent();
    for (int round = 0; round < 400; ++round) {
      const int edits = static_cast<int>(rng() % 12);
      for (int e = 0; e < edits; ++e) {
        screen_.set_colours(Colours{static_cast<int>(rng() % 32), static_cast<int>(rng() % 8),
                                    rng() % 30 == 0 ? static_cast<int>(rng() % 16) : 0});
        screen_.locate(static_cast<int>(rng() % 25) + 1, static_cast<int>(rng() % 80) + 1);
        const int len = static_cast<int>(rng() % 30);
        const bool blanks = rng() % 3 == 0;
        // All 256 codes are drawn, so those below 0x20 must go out as visible characters and not
        // as control bytes.
        for (int i = 0; i < len; ++i) screen_.put_char(blanks ? ' ' : static_cast<std::uint8_t>(rng() % 256));
        if (rng() % 4 == 0) screen_.line_end();
      }
      if (rng() % 40 == 0) screen_.clear();
      if (rng() % 20 == 0) {
        // Writing the last cell leaves a wrap pending there, and the terminal must not scroll
        // because of it.
        screen_.locate(25, 80);
        screen_.put_char('#');
      }
      total += render(rows, cols).size();
      expect_shows_screen();
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(renderer_.bytes_sent(), total);
  }
}

}  // namespace
}  // namespace fairwick::console
