// Where printed items land: the placing rules that the screen and the printer share
// (items that do not fit start a new line, print zones, tab_to, line ends).
#pragma once

#include <cstdint>
#include <string_view>

namespace fairwick::console {

inline constexpr int print_width = 80;
inline constexpr int zone_width = 14;

// How a print item ends: the next item follows directly, moves to the next print zone,
// or the line ends.
enum class End { stay, zone, line };

// A line-oriented output: the screen or the printer.
class LineDevice {
 public:
  virtual ~LineDevice() = default;
  // The column the next character goes to, 1 to 81; 81 means a wrap is pending.
  virtual int column() const = 0;
  // Writes one character; a pending wrap becomes a line end first.
  virtual void put(std::uint8_t ch) = 0;
  virtual void line_end() = 0;
};

void place_text(LineDevice& out, std::string_view text, End end);
void place_number(LineDevice& out, float value, End end);   // number text and one blank
void place_number(LineDevice& out, int value, End end);     // a count or a number of a player or team
void place_double(LineDevice& out, double value, End end);  // the double-precision form
void place_tab(LineDevice& out, int n);

}  // namespace fairwick::console
