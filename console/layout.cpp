/*
 * Places items by asking the device only for its column, so every LineDevice breaks lines alike.
 * Numbers become text and pass through place_text, which leaves the ending to place_end.
 */
#include "console/layout.hpp"

#include <string>

#include "text/numbers.hpp"

namespace fairwick::console {

namespace {

void place_end(LineDevice& out, End end) {
  switch (end) {
    case End::stay:
      return;
    case End::line:
      out.line_end();
      return;
    case End::zone: {
      const int col = out.column();
      const int offset = (col - 1) % zone_width;
      const int distance = zone_width - offset;  // a whole zone when already at a zone start
      const int remaining = print_width + 1 - col;
      // The next zone must have all 14 columns: from column 56 one blank leads to 57, but from 57
      // the line ends, as 71 leaves only ten.
      if (remaining < distance + zone_width) {
        out.line_end();
        return;
      }
      for (int i = 0; i < distance; ++i) out.put(' ');
      return;
    }
  }
}

}  // namespace

void place_text(LineDevice& out, std::string_view text, End end) {
  const int col = out.column();
  const auto left = static_cast<std::size_t>(print_width + 1 - col);
  // At column 1 a line end would only add an empty row, so overlong text starts there and wraps in
  // put.
  if (!text.empty() && text.size() > left && col != 1) out.line_end();
  for (char c : text) out.put(static_cast<std::uint8_t>(c));
  place_end(out, end);
}

void place_number(LineDevice& out, float value, End end) {
  place_text(out, text::number_text(value) + " ", end);
}

void place_number(LineDevice& out, int value, End end) {
  place_text(out, text::number_text(value) + " ", end);
}

void place_double(LineDevice& out, double value, End end) {
  place_text(out, text::number_text_double(value) + " ", end);
}

void place_tab(LineDevice& out, int n) {
  // Wraps n into 1 to 80, even below 1: 81 gives 1, 0 gives 80.
  const int target = ((n - 1) % print_width + print_width) % print_width + 1;
  if (out.column() > target) out.line_end();
  while (out.column() < target) out.put(' ');
}

}  // namespace fairwick::console
