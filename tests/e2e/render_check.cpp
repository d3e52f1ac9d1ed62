// Frame pairs from bytes, and libvterm as the terminal that must show them.
#include "e2e/render_check.hpp"

#include <vterm.h>

#include <algorithm>
#include <memory>

#include "console/renderer.hpp"
#include "text/cp437.hpp"

namespace fairwick::e2e {

namespace {

using console::Screen;

// Deals out the input one byte at a time. Past the end next() gives 0 instead of failing, so short
// or empty input still decodes; loops that must stop with the input ask done().
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  int next() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Applies one screen operation, picked by a byte modulo 8. The remainders fold any byte into the
// range an operation takes, so no input has to be rejected. While input is left a call uses up at
// least one byte, which is what ends the loops in frames_from_bytes.
void edit(Screen& s, ByteReader& in) {
  switch (in.next() % 8) {
    case 0: {
      const int fg = in.next() % 32;
      const int bg = in.next() % 8;
      const int border = in.next();
      // A byte below 200 gives border 0, so other borders are the rarer case: 203 gives 203 % 16 =
      // 11.
      s.set_colours(console::Colours{fg, bg, border < 200 ? 0 : border % 16});
      break;
    }
    case 1: {
      // The row is read in a statement of its own, since C++ does not fix the order in which
      // arguments are evaluated and the same bytes must always give the same place.
      const int row = in.next() % 25 + 1;
      s.locate(row, in.next() % 80 + 1);
      break;
    }
    case 2:
      // Each character here takes a byte, so the loop also stops when the input ends. The runs in
      // cases 3 and 6 repeat one character and need no such check.
      for (int n = in.next() % 40; n > 0 && !in.done(); --n) s.put_char(static_cast<std::uint8_t>(in.next()));
      break;
    case 3: {
      const auto ch = static_cast<std::uint8_t>(in.next() % 4 == 0 ? 0 : ' ');
      // Up to 89 characters, more than the 80 columns of a row, so a run can reach past a row's
      // end.
      for (int n = in.next() % 90; n > 0; --n) s.put_char(ch);
      break;
    }
    case 4:
      for (int n = in.next() % 30; n > 0; --n) s.line_end();
      break;
    case 5:
      s.clear();
      break;
    case 6: {
      const auto ch = static_cast<std::uint8_t>(in.next());
      for (int n = in.next() % 90; n > 0; --n) s.put_char(ch);
      break;
    }
    default:
      s.step_back();
      break;
  }
}

// ANSI colour index of a console colour 0 to 15.
int ansi_index(int colour) {
  // Console colours have blue in bit 0 and red in bit 2, ANSI the reverse, so 1 and 4 change
  // places, as do 3 and 6. Bright ones keep their offset of 8: console 12 becomes ansi[4] + 8 = 9.
  static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return colour < 8 ? ansi[colour] : ansi[colour - 8] + 8;
}

}  // namespace

// The masks strip the marker bits of UTF-8: E2 82 AC gives 2 << 12, 2 << 6 and 2C, together 20AC
// hex. Nothing is validated, and a length other than 1 or 2 is read as three bytes, so the view
// must hold that many.
std::uint32_t code_point(std::string_view utf8) {
  const auto b = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[i]));
  };
  if (utf8.size() == 1) return b(0);
  if (utf8.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

Emulator::Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)), rows_(rows), cols_(cols) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm wants a screen reset before its first use; the 1 asks for a hard reset.
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to vt_ and goes with it, so it is not freed separately.
Emulator::~Emulator() { vterm_free(vt_); }

void Emulator::play(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string Emulator::mismatch(const Screen& s, bool defaults_as_console) const {
  // In a terminal of 27 rows and 84 columns top is 1 and left is 2, so screen cell 1,1 is looked
  // for at terminal row 2, column 3.
  const int top = (rows_ - console::screen_rows) / 2;
  const int left = (cols_ - console::screen_cols) / 2;
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= cols_; ++c) {
      const bool inside =
          r > top && r <= top + console::screen_rows && c > left && c <= left + console::screen_cols;
      std::uint32_t ch = ' ';
      // What holds outside the screen: a blank on the border colour. The foreground stays -1, as a
      // blank's is not compared.
      int fg = -1, bg = s.border() & 15;
      bool blink = false;
      if (inside) {
        const console::Cell& cell = s.cell(r - top, c - left);
        ch = code_point(text::cp437_to_utf8(cell.ch));
        fg = cell.fg & 15;
        bg = cell.bg & 15;
        blink = (cell.fg & 16) != 0;
      }
      VTermScreenCell seen{};
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &seen);
      // libvterm gives 0 for a cell with nothing written in it, which looks the same as a blank.
      const std::uint32_t seen_ch = seen.chars[0] == 0 ? ' ' : seen.chars[0];
      const auto index = [defaults_as_console](const VTermColor& colour) {
        if (defaults_as_console && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return 7;
        if (defaults_as_console && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
        // A colour that is not a palette index becomes -1, which no console colour maps to, so it
        // counts as a difference.
        return VTERM_COLOR_IS_INDEXED(&colour) ? static_cast<int>(colour.indexed.idx) : -1;
      };
      const bool same = seen_ch == ch && index(seen.bg) == ansi_index(bg) &&
                        (seen.attrs.blink != 0) == blink && (ch == ' ' || index(seen.fg) == ansi_index(fg));
      if (!same) {
        return "terminal row " + std::to_string(r) + " column " + std::to_string(c) + ": shows U+" +
               std::to_string(seen_ch) + " fg " + std::to_string(index(seen.fg)) + " bg " +
               std::to_string(index(seen.bg)) + " blink " + std::to_string(seen.attrs.blink) + ", wanted U+" +
               std::to_string(ch) + " fg " + std::to_string(fg < 0 ? -1 : ansi_index(fg)) + " bg " +
               std::to_string(ansi_index(bg)) + " blink " + std::to_string(blink);
      }
    }
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
  const int row = top + s.row();
  // A column past the last one is taken as the last, because the terminal's cursor stays inside
  // the row.
  const int col = left + std::min(s.col(), console::screen_cols);
  if (cursor.row != row - 1 || cursor.col != col - 1) {
    return "cursor at " + std::to_string(cursor.row + 1) + "," + std::to_string(cursor.col + 1) +
           ", wanted " + std::to_string(row) + "," + std::to_string(col);
  }
  return "";
}

FramePair frames_from_bytes(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  FramePair pair;
  const int shape = in.next();
  // One value in four picks a larger terminal, up to 30 by 86; the others keep 25 by 80. A shape
  // of 100 gives 25 + 25 % 6 = 26 rows and 80 + 4 % 7 = 84 columns.
  if (shape % 4 == 0) {
    pair.rows = 25 + shape / 4 % 6;
    pair.cols = 80 + shape / 24 % 7;
  }
  // A count of edits builds the first frame; the rest change it into the second.
  for (int n = in.next() % 64; n > 0 && !in.done(); --n) edit(pair.first, in);
  // If the first loop has used up the input, both frames are equal, and a redraw without changes
  // is what gets tested.
  pair.second = pair.first;
  while (!in.done()) edit(pair.second, in);
  return pair;
}

std::string render_mismatch(const FramePair& pair) {
  for (const bool repeat : {false, true}) {
    // A new terminal and renderer for each way, while both frames of a pair go through the same
    // two, in order: the second frame is checked on top of what the first left.
    Emulator term(pair.rows, pair.cols);
    console::Renderer renderer;
    renderer.allow_repeat(repeat);
    const char* const way = repeat ? " (with REP): " : ": ";
    term.play(renderer.render(pair.first, pair.rows, pair.cols));
    if (std::string m = term.mismatch(pair.first); !m.empty()) return std::string("first frame") += way + m;
    term.play(renderer.render(pair.second, pair.rows, pair.cols));
    if (std::string m = term.mismatch(pair.second); !m.empty()) return std::string("second frame") += way + m;
  }
  return "";
}

}  // namespace fairwick::e2e
