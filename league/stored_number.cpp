/*
 * Links StoredNumber to the text functions that read and form numbers; a number made from a float
 * keeps only its text, so its value is later read from that.
 */
#include "league/stored_number.hpp"

#include <ostream>

#include "text/numbers.hpp"

namespace fairwick::league {

void StoredNumber::read_value() const { value_ = text::text_value(text_); }

float StoredNumber::single() const { return text::to_single(value()); }

StoredNumber stored_number(float value) { return StoredNumber(text::stored_number_text(value)); }

StoredNumber printed_number(float value) { return StoredNumber(text::number_text(value)); }

std::ostream& operator<<(std::ostream& out, const StoredNumber& number) { return out << number.text(); }

}  // namespace fairwick::league
