// Turns the 80 x 25 screen into the bytes that bring a terminal up to date: only the cells
// that changed, centred in a larger terminal on the border colour. Pure: it does no I/O.
//
// The terminal is assumed to be in the state the renderer sets at every full repaint (no
// autowrap) and to take a line feed as a plain move down (no output post-processing).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "console/screen.hpp"

namespace fairwick::console {

class Renderer {
 public:
  // The bytes to send so that a terminal of `term_rows` x `term_cols` shows `screen`, on the
  // assumption that it shows what the last render sent (or anything, after invalidate()).
  std::string render(const Screen& screen, int term_rows, int term_cols);
  // The terminal's contents are unknown (at start, after a resize): the next render repaints it all.
  void invalidate() { valid_ = false; }
  // Whether the terminal repeats the character before with CSI n b (REP); off until told.
  void allow_repeat(bool on) { repeat_ = on; }
  std::uint64_t bytes_sent() const { return bytes_sent_; }

  // The colours of the terminal as SGR sets them: fg and bg 0 to 15 in console order.
  struct Pen {
    int fg = 7;
    int bg = 0;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // A terminal cell. Two blanks look the same whatever their foreground, but a blank that is
  // written is written in its own. Trivial, so that rows of them are copied and filled whole.
  struct Look {
    std::uint8_t ch;  // code-page byte; every byte that shows as a blank is ' '
    std::uint8_t fg;
    std::uint8_t bg;
    bool blink;
    friend bool operator==(const Look& a, const Look& b) {
      // The four bytes compared at once, a blank's foreground left out.
      constexpr auto blank_mask =
          std::bit_cast<std::uint32_t>(std::array<std::uint8_t, 4>{0xFF, 0, 0xFF, 0xFF});
      const std::uint32_t mask = a.ch == ' ' ? blank_mask : 0xFFFFFFFFU;
      return ((std::bit_cast<std::uint32_t>(a) ^ std::bit_cast<std::uint32_t>(b)) & mask) == 0;
    }
  };
  static_assert(sizeof(Look) == 4 && std::is_trivial_v<Look>);

 private:
  void render_notice(std::string& out, int rows, int cols);
  // A full repaint of a terminal of `rows` x `cols` follows: nothing it shows is known.
  void forget(int rows, int cols);

  std::vector<Look> shown_;  // what the terminal shows, rows_ x cols_, row by row
  bool valid_ = false;       // false: the terminal's contents are unknown
  bool notice_ = false;      // the terminal shows the notice that it is too small
  bool repeat_ = false;      // runs of one character may be sent as one and REP
  int rows_ = 0, cols_ = 0;
  int top_ = 0, left_ = 0;               // terminal row and column before the screen's first
  std::optional<Pen> pen_;               // the SGR state last sent; nullopt when unknown
  int cursor_row_ = 0, cursor_col_ = 0;  // the terminal cursor, 1-based; 0 when unknown
  std::uint64_t bytes_sent_ = 0;
};

}  // namespace fairwick::console
