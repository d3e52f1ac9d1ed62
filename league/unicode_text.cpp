/*
 * Converts league text between the code page and UTF-8, one character at a time. Typed text is
 * checked as UTF-8 here before each character is looked up in the code page. One bad or unmappable
 * character rejects the whole text, so no partial result comes back.
 */
#include "league/unicode_text.hpp"

#include <cstdint>

#include "text/cp437.hpp"

namespace fairwick::league {

std::string utf8_text(std::string_view code_page) {
  std::string out;
  out.reserve(code_page.size());
  for (const char ch : code_page) out += text::cp437_to_utf8(static_cast<std::uint8_t>(ch));
  return out;
}

std::optional<std::string> code_page_text(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    int more = 0;
    char32_t cp = 0;
    char32_t least = 0;  // overlong forms are no UTF-8
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      more = 1;
      cp = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2;
      cp = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3;
      cp = lead & 0x07;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    // The bytes left include the lead byte, so a sequence cut off at the end stops here, before
    // the loop could read past the text.
    if (utf8.size() - i <= static_cast<std::size_t>(more)) return std::nullopt;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // For C3 BC the lead leaves 3, shifted to C0; BC adds 3C, giving FC.
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    const auto byte = text::unicode_to_cp437(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += static_cast<std::size_t>(more) + 1;
  }
  return out;
}

}  // namespace fairwick::league
