// The 25 x 80 text screen as pure data: cells of one code-page byte with colours,
// the cursor with its pending wrap, scrolling of rows 1 to 24 and row 25 outside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fairwick::console {

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;
inline constexpr int scroll_rows = 24;  // rows 1 to 24 scroll; row 25 never does

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0 to 31; 16 to 31 are 0 to 15 blinking
  std::uint8_t bg = 0;  // 0 to 7
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Colours {
  int fg = 14;
  int bg = 0;
  int border = 0;
  friend bool operator==(const Colours&, const Colours&) = default;
};

inline constexpr Colours normal_colours{14, 0, 0};
inline constexpr Colours banner_colours{0, 3, 3};
inline constexpr Colours blink_banner_colours{16, 3, 3};
inline constexpr Colours choice_colours{0, 2, 2};

class Screen {
 public:
  Screen();

  // Rows and columns count from 1. Column 81 means "after column 80": a pending wrap.
  int row() const { return row_; }
  int col() const { return col_; }
  const Colours& colours() const { return colours_; }
  int border() const { return colours_.border; }

  const Cell& cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  // The characters of a row as stored (code-page bytes), all 80 columns.
  std::string row_text(int row) const;
  // One letter per cell for the foreground ('0'-'9','a'-'v' = 0 to 31) and background.
  std::string row_fg(int row) const;
  std::string row_bg(int row) const;

  void set_colours(const Colours& c) { colours_ = c; }
  void clear();                    // rows 1 to 24 to the current background; cursor to 1,1
  void locate(int row, int col);   // clamped to the screen
  void put_char(std::uint8_t ch);  // writes at the cursor, wrapping when one is pending
  void line_end();                 // column 1 of the next row, scrolling from rows 24 and 25
  // Moves the cursor back one cell (for the line editor); false at the top-left corner.
  bool step_back();

 private:
  void scroll();

  std::array<std::array<Cell, screen_cols>, screen_rows> cells_{};
  int row_ = 1;
  int col_ = 1;
  Colours colours_ = normal_colours;
};

}  // namespace fairwick::console
