// Printer bytes as UTF-8 text for a print service's text queue: code-page letters become the
// characters the console shows, the printer's controls stay.
#include <gtest/gtest.h>

#include "text/cp437.hpp"

namespace fairwick::text {
namespace {

TEST(PrintoutToUtf8, CodePageLettersBecomeTheirCharactersAndControlsStay) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"SMITH JOHN\r\n", "SMITH JOHN\r\n"},
      {"M\x9aLLER \x90MILE\r\n", "M\xc3\x9cLLER \xc3\x89MILE\r\n"},                   // Ü, É
      {"\f\r\n", "\f\r\n"},                                                           // the page break
      {"\xc4\xb3\xe1\xfd", "\xe2\x94\x80\xe2\x94\x82\xc3\x9f\xc2\xb2"},               // ─ │ ß ²
      {std::string("\x00\x01\x09\x7f", 4), " \xe2\x98\xba\xe2\x97\x8b\xe2\x8c\x82"},  // as shown
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(printout_to_utf8(c.bytes), c.text) << c.bytes;
}

TEST(PrintoutToUtf8, EveryByteGivesValidUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = printout_to_utf8(all);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    ASSERT_TRUE(lead < 0x80 || lead >= 0xC2) << i;
    for (std::size_t k = 1; k < len; ++k)
      ASSERT_EQ(static_cast<unsigned char>(text[i + k]) & 0xC0, 0x80) << i;
    i += len;
  }
  EXPECT_EQ(chars, 256u) << "one character per byte";
}

}  // namespace
}  // namespace fairwick::text
