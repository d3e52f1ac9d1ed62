#include "league/stored_number.hpp"

#include <ostream>

#include "console/numbers.hpp"

namespace fairwick::league {

void StoredNumber::read_value() const { value_ = console::text_value(text_); }

float StoredNumber::single() const { return console::to_single(value()); }

StoredNumber stored_number(float value) { return StoredNumber(console::stored_number_text(value)); }

StoredNumber printed_number(float value) { return StoredNumber(console::number_text(value)); }

std::ostream& operator<<(std::ostream& out, const StoredNumber& number) { return out << number.text(); }

}  // namespace fairwick::league
