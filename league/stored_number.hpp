// A number the league keeps as text: the text exactly as the file or the typist gave it, which
// is what is shown and written back, together with the value that text reads as.
#pragma once

#include <cmath>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

namespace fairwick::league {

// Made from its text, as a text is given: assigning a text reads it anew.
class StoredNumber {
 public:
  StoredNumber() = default;
  StoredNumber(std::string_view text) { assign(text); }
  StoredNumber(const std::string& text) : StoredNumber(std::string_view(text)) {}
  StoredNumber(const char* text) : StoredNumber(std::string_view(text)) {}

  // Keeps the text. Assigning in place keeps the room the text had, which the file reader's
  // many short texts gain by.
  void assign(std::string_view text) {
    text_.clear();
    text_.append(text.data(), text.size());
    value_ = unread;
  }

  const std::string& text() const { return text_; }
  // The value the text reads as by the number rules, in double precision as it is read ("" and
  // "S" are 0). It is read here and nowhere else, once, when it is first asked for: a league is
  // read and written whole far more often than each of its numbers is used.
  double value() const {
    if (std::isnan(value_)) read_value();
    return value_;
  }
  // The value in single precision, saturated rather than infinite.
  float single() const;

  // The value follows from the text, so the text alone decides.
  friend bool operator==(const StoredNumber& a, const StoredNumber& b) { return a.text_ == b.text_; }

 private:
  // Reading a text never gives NaN, so NaN marks a value not read yet.
  static constexpr double unread = std::numeric_limits<double>::quiet_NaN();

  void read_value() const;

  std::string text_;
  mutable double value_ = 0;
};

// A value worked out by the program in its stored form: handicaps and points to date are
// written without the blank sign position ("14.3", "-2"); team points with it (" 12.5").
StoredNumber stored_number(float value);
StoredNumber printed_number(float value);

// The text, for messages of the tests.
std::ostream& operator<<(std::ostream& out, const StoredNumber& number);

}  // namespace fairwick::league
