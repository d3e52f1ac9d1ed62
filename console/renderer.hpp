// Turns the 80 x 25 screen into the bytes that bring a terminal up to date: only the cells
// that changed, centred in a larger terminal on the border colour. Pure: it does no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.hpp"

namespace fairwick::console {

class Renderer {
 public:
  // The bytes to send so that a terminal of `term_rows` x `term_cols` shows `screen`, on the
  // assumption that it shows what the last render sent (or anything, after invalidate()).
  std::string render(const Screen& screen, int term_rows, int term_cols);
  // The terminal's contents are unknown (at start, after a resize): the next render repaints it all.
  void invalidate() { valid_ = false; }
  std::uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  // The colours of the terminal as SGR sets them: fg and bg 0 to 15 in console order.
  struct Pen {
    int fg = 7;
    int bg = 0;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  void render_notice(std::string& out, int rows, int cols);
  void paint_row(std::string& out, const Screen& screen, int term_row, bool surround, bool cells);
  static Pen pen_of(const Cell& cell);
  // Writes one character at a terminal cell; `screen` is given for cells of the screen.
  void write_cell(std::string& out, const Screen* screen, int row, int col, const Pen& pen, std::uint8_t ch);
  void move_to(std::string& out, int row, int col);
  void set_pen(std::string& out, const Pen& pen);
  bool fill_gap(std::string& out, const Screen& screen, int row, int col);

  std::array<std::array<Cell, screen_cols>, screen_rows> shown_{};  // what the terminal shows
  bool valid_ = false;   // false: the terminal's contents are unknown
  bool notice_ = false;  // the terminal shows the notice that it is too small
  int rows_ = 0, cols_ = 0;
  int top_ = 0, left_ = 0;  // terminal row and column before the screen's first
  int border_ = 0;
  std::optional<Pen> pen_;               // the SGR state last sent; nullopt when unknown
  int cursor_row_ = 0, cursor_col_ = 0;  // the terminal cursor, 1-based; 0 when unknown
  std::uint64_t bytes_sent_ = 0;
};

}  // namespace fairwick::console
