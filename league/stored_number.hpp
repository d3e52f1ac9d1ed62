// A number the league keeps as text: the text exactly as the file or the typist gave it, which
// is what is shown and written back, together with the value that text reads as.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace fairwick::league {

// Made from its text, as a text is given: assigning a text reads it anew.
class StoredNumber {
 public:
  StoredNumber() = default;
  // Keeps the text and reads its value by the number rules, here and nowhere else.
  StoredNumber(std::string_view text);
  StoredNumber(const std::string& text) : StoredNumber(std::string_view(text)) {}
  StoredNumber(const char* text) : StoredNumber(std::string_view(text)) {}

  const std::string& text() const { return text_; }
  // The value the text reads as, in double precision as it is read ("" and "S" are 0).
  double value() const { return value_; }
  // The value in single precision, saturated rather than infinite.
  float single() const;

  // The value follows from the text, so the text alone decides.
  friend bool operator==(const StoredNumber& a, const StoredNumber& b) { return a.text_ == b.text_; }

 private:
  std::string text_;
  double value_ = 0;
};

// A value worked out by the program in its stored form: handicaps and points to date are
// written without the blank sign position ("14.3", "-2"); team points with it (" 12.5").
StoredNumber stored_number(float value);
StoredNumber printed_number(float value);

// The text, for messages of the tests.
std::ostream& operator<<(std::ostream& out, const StoredNumber& number);

}  // namespace fairwick::league
