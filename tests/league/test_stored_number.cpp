// A stored number keeps its text and reads the value the number rules give that text.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "league/stored_number.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {
namespace {

// The same bits as the general reader, -0 and all.
void expect_read_as_the_rules_read(const std::string& text) {
  // The text goes in untouched, so a blank, a sign or a letter must come back from text() exactly
  // as given, even where the value reads as something shorter.
  const StoredNumber n(text);
  EXPECT_EQ(n.text(), text);
  // Comparing the bit patterns is stricter than comparing the doubles, since 0 == -0 would hold
  // and hide a lost sign.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(n.value()), std::bit_cast<std::uint64_t>(text::text_value(text)))
      << '"' << text << '"';
  // The single is held against the double narrowed by to_single, so both readers must round and
  // limit in the same way.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(n.single()),
            std::bit_cast<std::uint32_t>(text::to_single(text::text_value(text))))
      << '"' << text << '"';
}

// No expected values are listed, because the helper asks text_value for them at run time. A new
// form needs only its text here.
TEST(StoredNumber, ReadsEveryFormAsTheNumberRules) {
  // The long digit strings probe the limits of a double: 1234567890123456 is still exact, while
  // 9999999999999999 lies above 2^53 and has to be rounded.
  for (const char* text : {"",
                           "0",
                           "-0",
                           "-0.0",
                           "14",
                           "14.3",
                           "-2.5",
                           ".5",
                           "5.",
                           "-.",
                           ".",
                           "-",
                           "S",
                           "ABC",
                           "12 5",
                           " 7",
                           "\t\n3",
                           "+4",
                           "1E3",
                           "2.5D-2",
                           "14.3 ",
                           "7X",
                           "0.1",
                           "0.3",
                           "123456789012345",
                           "1234567890123456",
                           "9999999999999999",
                           ".000000000000001",
                           "99999.9999999999",
                           "00000000000000000001",
                           "1..2",
                           "3-"})
    expect_read_as_the_rules_read(text);
}

// Each change of text, by assignment or by assign, must be followed by a value read from the new
// text, never one left from the text before.
TEST(StoredNumber, ATextSetAnewReadsAnew) {
  StoredNumber n("14.3");
  n = "S";
  EXPECT_EQ(n, "S");
  EXPECT_EQ(n.value(), 0);
  n = "-7";
  EXPECT_EQ(n.value(), -7);
  // The two widths overflow differently: the double becomes infinite, while the single stops at
  // the largest finite float.
  n.assign("1E999");
  EXPECT_EQ(n.value(), HUGE_VAL);
  EXPECT_EQ(n.single(), FLT_MAX);
  // The copy is taken before the next assign, so its value below shows that it does not follow
  // later changes of n.
  const StoredNumber copy = n;
  n.assign("2.5");
  EXPECT_EQ(n.value(), 2.5);
  EXPECT_EQ(copy.value(), HUGE_VAL);
}

TEST(StoredNumber, ComputedValuesTakeTheirStoredForms) {
  // The stored form has no zero before the point, so -0.5 becomes "-.5"; the printed form puts a
  // blank before a positive number, and that blank does not disturb the value.
  EXPECT_EQ(stored_number(14.42f).text(), "14.42");
  EXPECT_EQ(stored_number(-0.5f).text(), "-.5");
  EXPECT_EQ(printed_number(12.5f).text(), " 12.5");
  EXPECT_EQ(printed_number(12.5f).value(), 12.5);
  // The value is that of the text written, not the float it came from.
  EXPECT_EQ(stored_number(1.0f / 3).value(), text::text_value(".3333333"));
}

}  // namespace
}  // namespace fairwick::league
