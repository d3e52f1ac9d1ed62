/*
 * Keeps a grid of coloured cells and one cursor that the writing methods share. put_char fills a
 * cell and may hand over to line_end, which scrolls at the bottom; the row_ readers turn cells
 * into strings.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace fairwick::console {

namespace {
// 9 gives '9', 10 gives 'a' and a blinking 16 gives 'g'.
char colour_letter(int c) { return c < 10 ? static_cast<char>('0' + c) : static_cast<char>('a' + c - 10); }
}  // namespace

Screen::Screen() = default;

std::string Screen::row_text(int row) const {
  std::string s;
  for (const Cell& c : cells_[row - 1]) s += static_cast<char>(c.ch);
  return s;
}

std::string Screen::row_fg(int row) const {
  std::string s;
  for (const Cell& c : cells_[row - 1]) s += colour_letter(c.fg);
  return s;
}

std::string Screen::row_bg(int row) const {
  std::string s;
  for (const Cell& c : cells_[row - 1]) s += colour_letter(c.bg);
  return s;
}

void Screen::clear() {
  const Cell blank{' ', static_cast<std::uint8_t>(colours_.fg), static_cast<std::uint8_t>(colours_.bg)};
  for (int r = 0; r < scroll_rows; ++r) cells_[r].fill(blank);
  row_ = 1;
  col_ = 1;
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, screen_rows);
  col_ = std::clamp(col, 1, screen_cols);
}

void Screen::put_char(std::uint8_t ch) {
  // Wrapping is put off until another character comes, so filling row 24 to column 80 does not
  // scroll.
  if (col_ > screen_cols) line_end();
  cells_[row_ - 1][col_ - 1] =
      Cell{ch, static_cast<std::uint8_t>(colours_.fg), static_cast<std::uint8_t>(colours_.bg)};
  ++col_;
}

void Screen::line_end() {
  col_ = 1;
  // Row 25 also lands here: rows 1 to 24 scroll and the cursor moves up to row 24.
  if (row_ >= scroll_rows) {
    scroll();
    row_ = scroll_rows;
  } else {
    ++row_;
  }
}

bool Screen::step_back() {
  if (col_ > 1) {
    --col_;
    return true;
  }
  if (row_ > 1) {
    --row_;
    col_ = screen_cols;
    return true;
  }
  return false;
}

void Screen::scroll() {
  // Copies upwards from the top, so each row is read before it is overwritten.
  std::move(cells_.begin() + 1, cells_.begin() + scroll_rows, cells_.begin());
  const Cell blank{' ', static_cast<std::uint8_t>(colours_.fg), static_cast<std::uint8_t>(colours_.bg)};
  cells_[scroll_rows - 1].fill(blank);
}

}  // namespace fairwick::console
