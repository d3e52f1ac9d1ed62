#include "text/numbers.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fairwick::text {

namespace {

// Formats with `significant` digits, rounding half up on the next digit.
std::string format_number(double value, int significant, char exponent_letter) {
  if (value == 0 || std::isnan(value)) return " 0";
  const char sign = value < 0 ? '-' : ' ';
  double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) magnitude = DBL_MAX;

  // glibc prints the exact decimal expansion, so the leading digits are the true ones.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.60e", magnitude);
  std::string all;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') all += *p;
  }
  int exponent = std::atoi(p + 1);

  std::string digits = all.substr(0, static_cast<std::size_t>(significant));
  if (all[static_cast<std::size_t>(significant)] >= '5') {
    int i = significant - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const int count = static_cast<int>(digits.size());
  const int in_front = exponent >= 0 ? exponent + 1 : 0;
  const int behind = exponent >= 0 ? std::max(0, count - (exponent + 1)) : count - exponent - 1;

  std::string out(1, sign);
  if (in_front <= significant && behind <= significant) {
    if (exponent >= 0) {
      for (int i = 0; i < in_front; ++i) out += i < count ? digits[static_cast<std::size_t>(i)] : '0';
      if (behind > 0) out += '.' + digits.substr(static_cast<std::size_t>(in_front));
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (count > 1) out += '.' + digits.substr(1);
  out += exponent_letter;
  out += exponent < 0 ? '-' : '+';
  const int power = std::abs(exponent);
  if (power < 10) out += '0';
  out += std::to_string(power);
  return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string number_text(float value) {
  // A whole number of at most seven digits is its digits: no rounding, no exponent.
  if (value == std::floor(value) && std::fabs(value) < 1e7F && value != 0) {
    char buf[12];
    buf[0] = value < 0 ? '-' : ' ';
    const auto end = std::to_chars(buf + 1, buf + sizeof buf, static_cast<long>(std::fabs(value))).ptr;
    return std::string(buf, end);
  }
  return format_number(static_cast<double>(value), 7, 'E');
}

std::string number_text(int value) {
  // Past seven digits the single-precision form rounds and takes an exponent: it decides there.
  if (value <= -10000000 || value >= 10000000) return number_text(static_cast<float>(value));
  char buf[12];
  buf[0] = value < 0 ? '-' : ' ';
  const auto end = std::to_chars(buf + 1, buf + sizeof buf, value < 0 ? -value : value).ptr;
  return {buf, end};
}

std::string number_text_double(double value) { return format_number(value, 16, 'D'); }

std::string stored_number_text(float value) {
  std::string text = number_text(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

float to_single(double value) {
  if (std::isnan(value)) return 0;
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

bool overflows_single(double value) {
  // FLT_MAX plus half a unit in the last place: values from here on round to infinity.
  return std::fabs(value) >= 0x1.ffffffp127;
}

double round_half_even(double value) {
  // From 2^52 on every double is whole. Below it, adding 2^52 leaves no bits for a fraction, so
  // the sum is rounded as the hardware rounds (to nearest, halves to even), and taking 2^52 away
  // again is exact.
  constexpr double whole_from = 0x1p52;
  if (!(std::fabs(value) < whole_from)) return value;  // whole already, infinite or NaN
  const double rounded = value < 0 ? (value - whole_from) + whole_from : (value + whole_from) - whole_from;
  return std::copysign(rounded, value);  // -0.4 rounds to -0, as with std::nearbyint
}

NumberScan scan_number(std::string_view text, std::size_t pos, bool blanks_inside) {
  NumberScan scan;
  std::string clean;
  std::size_t i = pos;
  const auto skip_inner = [&] {
    if (!blanks_inside) return;
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  std::size_t last = pos;  // end of the last character that belongs to the number

  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') clean += '-';
    ++i;
    last = i;
    skip_inner();
  }
  bool point = false;
  while (i < text.size()) {
    const char c = text[i];
    if (is_digit(c)) {
      clean += c;
      scan.digits = true;
    } else if (c == '.' && !point) {
      clean += c;
      point = true;
    } else {
      break;
    }
    ++i;
    last = i;
    skip_inner();
  }
  if (scan.digits && i < text.size() &&
      (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    ++i;
    last = i;
    skip_inner();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent += text[i];
      ++i;
      last = i;
      skip_inner();
    }
    bool exponent_digits = false;
    while (i < text.size() && is_digit(text[i])) {
      // Long runs of digits only push the value further out of range.
      if (exponent.size() < 12) exponent += text[i];
      exponent_digits = true;
      ++i;
      last = i;
      skip_inner();
    }
    if (exponent_digits) clean += exponent;
  }
  scan.end = last;
  if (scan.digits) {
    if (clean.back() == '.') clean += '0';
    scan.value = std::strtod(clean.c_str(), nullptr);
  }
  return scan;
}

double text_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (is_blank(text[i]) || text[i] == '\n')) ++i;
  return scan_number(text, i, true).value;
}

}  // namespace fairwick::text
