// Tests of the code page 437 tables: glyphs, the way back from Unicode, capitals, printouts as UTF-8.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/cp437.hpp"

namespace fairwick::text {
namespace {

// The code point of a UTF-8 text holding one character.
char32_t decode_one(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 1:
      return b(0);
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      ADD_FAILURE() << "unexpected UTF-8 length " << s.size();
      return 0;
  }
}

TEST(Cp437, GlyphsAtLandmarks) {
  const struct {
    std::uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x0A, "◙"}, {0x14, "¶"}, {0x1F, "▼"}, {0x20, " "}, {'A', "A"},
      {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"}, {0x9E, "₧"}, {0x9F, "ƒ"}, {0xA9, "⌐"}, {0xB0, "░"},
      {0xB3, "│"}, {0xC4, "─"}, {0xC9, "╔"}, {0xCD, "═"}, {0xDB, "█"}, {0xDF, "▀"}, {0xE0, "α"},
      {0xE1, "ß"}, {0xE6, "µ"}, {0xEF, "∩"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_to_utf8(c.byte), c.utf8) << "byte " << int{c.byte};
}

TEST(Cp437, EveryByteShowsADistinctCharacterThatMapsBack) {
  std::set<std::string> seen;
  for (int i = 1; i < 256; ++i) {
    const auto byte = static_cast<std::uint8_t>(i);
    const std::string utf8(cp437_to_utf8(byte));
    EXPECT_TRUE(seen.insert(utf8).second) << "byte " << i << " repeats " << utf8;
    EXPECT_EQ(unicode_to_cp437(decode_one(utf8)), byte) << "byte " << i;
  }
}

TEST(Cp437, ControlsAndCharactersOutsideTheCodePageAreNotMapped) {
  for (char32_t cp = 0; cp < 0x20; ++cp) EXPECT_FALSE(unicode_to_cp437(cp)) << static_cast<std::uint32_t>(cp);
  for (char32_t cp : {0x7FU, 0x80U, 0x9FU, 0x20ACU /* euro */, 0x0100U, 0xFFFDU, 0x1F600U, 0x110000U})
    EXPECT_FALSE(unicode_to_cp437(cp)) << static_cast<std::uint32_t>(cp);
}

TEST(Cp437, LookAlikesMapToTheCodePageLetter) {
  EXPECT_EQ(unicode_to_cp437(U'\u03B2'), 0xE1);  // Greek beta
  EXPECT_EQ(unicode_to_cp437(U'\u03BC'), 0xE6);  // Greek mu
  EXPECT_EQ(unicode_to_cp437(U'\u2126'), 0xEA);  // ohm sign
}

// Letters that have a capital in the code page get it; everything else stays as it is.
TEST(Cp437, UpperCase) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {'a', 'A'},   {'m', 'M'}, {'z', 'Z'}, {'A', 'A'},
      {'5', '5'},   {'{', '{'}, {'`', '`'}, {0x87, 0x80},  // ç Ç
      {0x81, 0x9A},                                        // ü Ü
      {0x82, 0x90},                                        // é É
      {0x84, 0x8E},                                        // ä Ä
      {0x86, 0x8F},                                        // å Å
      {0x91, 0x92},                                        // æ Æ
      {0x94, 0x99},                                        // ö Ö
      {0xA4, 0xA5},                                        // ñ Ñ
      {0x83, 0x83},                                        // â: no capital in the code page
      {0xA0, 0xA0},                                        // á
      {0xE1, 0xE1},                                        // ß
      {0x80, 0x80},                                        // Ç is already a capital
      {0xFF, 0xFF},
  };
  for (const auto& [small, capital] : cases) EXPECT_EQ(cp437_upper(small), capital) << "byte " << int{small};
  EXPECT_EQ(upper_case("J\x84ger & M\x81ller, 19th"), "J\x8EGER & M\x9ALLER, 19TH");
  EXPECT_EQ(upper_case(""), "");
}

// A name in UTF-8 as the console shows it: letters of the code page as its bytes, anything else
// (and every byte of broken UTF-8) as one '?'.
TEST(Cp437, Utf8TextAsTheConsoleShowsIt) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"office", "office"},
      {"B\xc3\xbcro", "B\x81ro"},            // ü
      {"\xe2\x94\x82\xce\xb1", "\xb3\xe0"},  // box line, alpha: three-byte and two-byte
      {"a\xe2\x82\xacz", "a?z"},             // the euro sign is not in the code page
      {"\xf0\x9f\x96\xa8!", "?!"},           // a printer emoji: four bytes, one character
      {"x\x1b]52;y\x07", "x?]52;y?"},        // controls are never passed on
      {"\xc3", "?"},                         // cut short
      {"\xc3(", "?("},                       // a lead without its continuation
      {"\xbc\xc0\xaf", "???"},               // a stray continuation, an overlong slash
      {"\xed\xa0\x80", "???"},               // a surrogate
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.shown) << c.utf8;
}

// Printer bytes as UTF-8 text for a print service's text queue: code-page letters become the
// characters the console shows, the printer's controls stay.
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
