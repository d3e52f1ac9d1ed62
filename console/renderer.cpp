// Screen-to-terminal rendering: a copy of what the terminal shows, the cursor and SGR state
// last sent, and the shortest updates that bring the terminal in line with the screen.
#include "console/renderer.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"

namespace fairwick::console {

namespace {

// Console colour order (black, blue, green, cyan, red ...) to ANSI order (black, red, green ...).
constexpr std::array<int, 8> ansi_colour = {0, 4, 2, 6, 1, 5, 3, 7};

// Modes set at every full repaint, so that the terminal is right whatever it was told before:
// no autowrap (the bottom-right cell can be written without scrolling), cursor visible.
constexpr std::string_view setup_modes = "\x1b[?7l\x1b[?25h";

int digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

int cup_size(int row, int col) { return 4 + digits(row) + digits(col); }  // ESC [ row ; col H

void append_number(std::string& out, int n) { out += std::to_string(n); }

// Lines of at most `width` characters: whole phrases where they fit, else words, else pieces.
class Wrapper {
 public:
  explicit Wrapper(int width) : width_(static_cast<std::size_t>(std::max(width, 1))) {}

  void add_phrase(std::string_view phrase) {
    if (phrase.size() <= width_) return append(phrase);
    while (!phrase.empty()) {
      const std::size_t space = std::min(phrase.find(' '), phrase.size());
      add_word(phrase.substr(0, space));
      phrase.remove_prefix(std::min(space + 1, phrase.size()));
    }
  }

  std::vector<std::string> lines() {
    if (!line_.empty()) lines_.push_back(line_);
    line_.clear();
    return lines_;
  }

 private:
  bool fits(std::string_view text) const {
    return line_.empty() ? text.size() <= width_ : line_.size() + 1 + text.size() <= width_;
  }
  void append(std::string_view text) {
    if (!fits(text)) {
      lines_.push_back(line_);
      line_.clear();
    }
    if (!line_.empty()) line_ += ' ';
    line_ += text;
  }
  void add_word(std::string_view word) {
    if (word.size() <= width_) return append(word);
    for (; !word.empty(); word.remove_prefix(std::min(width_, word.size()))) append(word.substr(0, width_));
  }

  std::size_t width_;
  std::string line_;
  std::vector<std::string> lines_;
};

}  // namespace

std::string Renderer::render(const Screen& screen, int term_rows, int term_cols) {
  std::string out;
  if (term_rows < screen_rows || term_cols < screen_cols) {
    if (!valid_ || !notice_ || term_rows != rows_ || term_cols != cols_)
      render_notice(out, term_rows, term_cols);
    bytes_sent_ += out.size();
    return out;
  }

  const int border = screen.border() & 15;
  const bool full = !valid_ || notice_ || term_rows != rows_ || term_cols != cols_;
  const bool surround = full || border != border_;
  if (full) {
    out += setup_modes;
    rows_ = term_rows;
    cols_ = term_cols;
    top_ = (rows_ - screen_rows) / 2;
    left_ = (cols_ - screen_cols) / 2;
    pen_.reset();
    cursor_row_ = cursor_col_ = 0;
  }
  border_ = border;
  for (int r = 1; r <= rows_; ++r) paint_row(out, screen, r, surround, full);
  valid_ = true;
  notice_ = false;

  const int row = top_ + std::clamp(screen.row(), 1, screen_rows);
  const int col = left_ + std::clamp(screen.col(), 1, screen_cols);  // a pending wrap shows at column 80
  if (row != cursor_row_ || col != cursor_col_) move_to(out, row, col);
  bytes_sent_ += out.size();
  return out;
}

void Renderer::render_notice(std::string& out, int rows, int cols) {
  out += setup_modes;
  out += "\x1b[0m\x1b[2J";
  pen_.reset();
  if (rows > 0 && cols > 0) {
    Wrapper wrapper(cols);
    wrapper.add_phrase("FAIRWICK needs a terminal of at least 80 x 25 characters;");
    wrapper.add_phrase("this one is " + std::to_string(cols) + " x " + std::to_string(rows) + ".");
    wrapper.add_phrase("Please enlarge it.");
    const std::vector<std::string> lines = wrapper.lines();
    const int count = static_cast<int>(lines.size());
    const int first = count < rows ? (rows - count) / 2 + 1 : 1;
    for (int i = 0; i < count && first + i <= rows; ++i) {
      const int len = static_cast<int>(lines[i].size());
      move_to(out, first + i, (cols - len) / 2 + 1);
      out += lines[i];
    }
  }
  cursor_row_ = cursor_col_ = 0;
  rows_ = rows;
  cols_ = cols;
  valid_ = true;
  notice_ = true;
}

void Renderer::paint_row(std::string& out, const Screen& screen, int term_row, bool surround,
                         bool all_cells) {
  const Pen border_pen{7, border_, false};
  const int screen_row = term_row - top_;
  if (screen_row < 1 || screen_row > screen_rows) {
    if (surround) {
      for (int c = 1; c <= cols_; ++c) write_cell(out, nullptr, term_row, c, border_pen, ' ');
    }
    return;
  }
  if (surround) {
    for (int c = 1; c <= left_; ++c) write_cell(out, nullptr, term_row, c, border_pen, ' ');
  }
  auto& shown = shown_[screen_row - 1];
  for (int c = 1; c <= screen_cols; ++c) {
    const Cell& cell = screen.cell(screen_row, c);
    if (!all_cells && cell == shown[c - 1]) continue;
    write_cell(out, &screen, term_row, left_ + c, pen_of(cell), cell.ch);
    shown[c - 1] = cell;
  }
  if (surround) {
    for (int c = left_ + screen_cols + 1; c <= cols_; ++c)
      write_cell(out, nullptr, term_row, c, border_pen, ' ');
  }
}

Renderer::Pen Renderer::pen_of(const Cell& cell) {
  return Pen{cell.fg & 15, cell.bg & 15, (cell.fg & 16) != 0};
}

void Renderer::write_cell(std::string& out, const Screen* screen, int row, int col, const Pen& pen,
                          std::uint8_t ch) {
  if (row != cursor_row_ || col != cursor_col_) {
    if (screen == nullptr || !fill_gap(out, *screen, row, col)) move_to(out, row, col);
  }
  if (pen_ != pen) set_pen(out, pen);
  out += cp437_to_utf8(ch);
  if (col < cols_) {
    cursor_col_ = col + 1;
  } else {
    cursor_row_ = cursor_col_ = 0;  // terminals differ on where the cursor stays at the last column
  }
}

void Renderer::move_to(std::string& out, int row, int col) {
  out += "\x1b[";
  append_number(out, row);
  out += ';';
  append_number(out, col);
  out += 'H';
  cursor_row_ = row;
  cursor_col_ = col;
}

void Renderer::set_pen(std::string& out, const Pen& pen) {
  // A full state from a reset each time, so that no attribute of the last one is left over.
  out += "\x1b[0;";
  if (pen.blink) out += "5;";
  append_number(out, pen.fg < 8 ? 30 + ansi_colour[pen.fg] : 90 + ansi_colour[pen.fg - 8]);
  out += ';';
  append_number(out, pen.bg < 8 ? 40 + ansi_colour[pen.bg] : 100 + ansi_colour[pen.bg - 8]);
  out += 'm';
  pen_ = pen;
}

// Moves the cursor right along a screen row by writing again the unchanged cells on the way,
// when that is shorter than a cursor move and needs no colour change.
bool Renderer::fill_gap(std::string& out, const Screen& screen, int row, int col) {
  if (row != cursor_row_ || cursor_col_ <= left_ || cursor_col_ >= col || !pen_) return false;
  const int screen_row = row - top_;
  int size = 0;
  for (int c = cursor_col_; c < col; ++c) {
    const Cell& cell = screen.cell(screen_row, c - left_);
    if (pen_of(cell) != *pen_) return false;
    size += static_cast<int>(cp437_to_utf8(cell.ch).size());
    if (size >= cup_size(row, col)) return false;
  }
  for (int c = cursor_col_; c < col; ++c) out += cp437_to_utf8(screen.cell(screen_row, c - left_).ch);
  cursor_col_ = col;
  return true;
}

}  // namespace fairwick::console
