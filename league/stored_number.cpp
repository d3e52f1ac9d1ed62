#include "league/stored_number.hpp"

#include <cstdint>
#include <optional>
#include <ostream>

#include "console/numbers.hpp"

namespace fairwick::league {

namespace {

// The plain forms the file mostly holds ("14", "-2.5", ".5"), read without the general
// reader's copy and strtod. At most fifteen digits make a whole number below 2^53, and a
// power of ten up to 10^22 is exact, so the one division rounds exactly as strtod does.
std::optional<double> plain_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  int count = 0;
  int behind = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
      if (point) ++behind;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0 || count > 15) return std::nullopt;
  static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double magnitude = static_cast<double>(digits) / powers[behind];
  return negative ? -magnitude : magnitude;
}

}  // namespace

StoredNumber::StoredNumber(std::string_view text) : text_(text) {
  const std::optional<double> plain = plain_value(text);
  value_ = plain ? *plain : console::text_value(text);
}

float StoredNumber::single() const { return console::to_single(value_); }

StoredNumber stored_number(float value) { return StoredNumber(console::stored_number_text(value)); }

StoredNumber printed_number(float value) { return StoredNumber(console::number_text(value)); }

std::ostream& operator<<(std::ostream& out, const StoredNumber& number) { return out << number.text(); }

}  // namespace fairwick::league
