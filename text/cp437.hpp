// Texts are 8-bit characters of code page 437, the character set of the 80 x 25 console.
// The terminal speaks UTF-8; these tables translate between the two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fairwick::text {

// The UTF-8 form of a code-page byte as the console shows it (0x01 is U+263A, 0xB3 is U+2502 ...).
// Byte 0 shows as a blank.
std::string_view cp437_to_utf8(std::uint8_t byte);

// Printer bytes as UTF-8 text: every character as the console shows it, except the printer's
// controls (carriage return, line feed, form feed), which stay what they are.
std::string printout_to_utf8(std::string_view bytes);

// Printer bytes as a printer of the code page takes them: the controls that the console shows as
// glyphs (ESC, BEL ...), which the code page has no printable character for, are sent as "?",
// byte 0 as the blank it shows; the printer's own controls (carriage return, line feed, form
// feed) stay what they are.
std::string printer_code_page(std::string_view bytes);

// The code-page byte of a Unicode character, if the code page holds it. Control characters
// (below U+0020 and U+007F) are not mapped.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);

// a-z to A-Z, and the accented small letters to their capitals where the code page has one.
std::uint8_t cp437_upper(std::uint8_t byte);
std::string upper_case(std::string_view text);

// A UTF-8 text (a name from the command line or the system) as the console can show it: each
// character as its code-page byte, '?' for one that the code page lacks, for a control character
// and for each byte that is not part of valid UTF-8.
std::string utf8_to_cp437(std::string_view text);

}  // namespace fairwick::text
