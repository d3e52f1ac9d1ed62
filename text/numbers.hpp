// The number rules of the console: how a number becomes text and how text becomes a number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fairwick::text {

// Text form of a single-precision value: a sign position (blank or "-") and at most seven
// significant digits, plain where that takes at most seven digits on either side of the
// point, otherwise with an "E" exponent: ' 14.9', '-.5', ' 1E+07'.
std::string number_text(float value);

// The same form for a whole number: ' 12', '-3'.
std::string number_text(int value);

// The same for a double-precision value: sixteen significant digits and a "D" exponent.
std::string number_text_double(double value);

// number_text without its sign position blank (a "-" stays): the stored form of handicaps.
std::string stored_number_text(float value);

// The number at the start of a text; 0 when it does not begin with one ("", "S", "ABC").
// Leading blanks, tabs and line feeds are skipped; blanks and tabs inside the number are ignored.
double text_value(std::string_view text);

// The value as a single-precision number; out-of-range values saturate instead of becoming infinite.
float to_single(double value);

// Whether the value is too large for single precision (it would round to infinity).
bool overflows_single(double value);

// The nearest whole number, halves to the even one (as std::nearbyint rounds in the default
// mode), worked out here so that the program needs nothing of the maths library.
double round_half_even(double value);

struct NumberScan {
  double value = 0;
  std::size_t end = 0;  // position after the last character that belongs to the number
  bool digits = false;  // whether any mantissa digit was seen
};

// Reads a number starting at `pos` (nothing is skipped in front). With `blanks_inside`, blanks
// and tabs between its characters are ignored, as in typed lines; otherwise a blank ends it.
NumberScan scan_number(std::string_view text, std::size_t pos, bool blanks_inside);

}  // namespace fairwick::text
