// The code page 437 tables: byte to Unicode (as UTF-8) for showing, Unicode to byte for
// typing, and the capital letters of the code page.
#include "text/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace fairwick::text {

namespace {

// What each byte shows as on the console; 0x00 shows as a blank, 0x01-0x1F and 0x7F as glyphs.
// clang-format off
constexpr std::array<char32_t, 256> glyphs = {
    // 0x00
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20 to 0x7E are ASCII
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

struct Utf8 {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
};

constexpr Utf8 encode(char32_t cp) {
  Utf8 u;
  if (cp < 0x80) {
    u.bytes[0] = static_cast<char>(cp);
    u.size = 1;
  } else if (cp < 0x800) {
    u.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    u.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    u.size = 2;
  } else {  // every glyph of the code page is in the Basic Multilingual Plane
    u.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    u.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    u.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    u.size = 3;
  }
  return u;
}

constexpr std::array<Utf8, 256> utf8_table = [] {
  std::array<Utf8, 256> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = encode(glyphs[i]);
  return t;
}();

using Mapping = std::pair<char32_t, std::uint8_t>;

// Look-alike characters that keyboards and input methods produce for letters the code page has.
constexpr std::array<Mapping, 4> look_alikes = {{
    {0x03B2, 0xE1},  // Greek beta for sharp s, which the code page also uses as beta
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for Omega
    {0x2211, 0xE4},  // n-ary sum for Sigma
}};

// Unicode to byte, sorted for binary search. Byte 0x00 is left out: its blank is 0x20.
constexpr auto reverse_table = [] {
  std::array<Mapping, 255 + look_alikes.size()> t{};
  std::size_t n = 0;
  for (std::size_t i = 1; i < glyphs.size(); ++i) t[n++] = {glyphs[i], static_cast<std::uint8_t>(i)};
  for (const Mapping& m : look_alikes) t[n++] = m;
  std::sort(t.begin(), t.end());
  return t;
}();

}  // namespace

std::string_view cp437_to_utf8(std::uint8_t byte) {
  const Utf8& u = utf8_table[byte];
  return {u.bytes.data(), u.size};
}

std::string printout_to_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char ch : bytes) {
    if (ch == '\r' || ch == '\n' || ch == '\f') {
      text += ch;
    } else {
      text += cp437_to_utf8(static_cast<std::uint8_t>(ch));
    }
  }
  return text;
}

std::string printer_code_page(std::string_view bytes) {
  std::string out(bytes);
  for (char& ch : out) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte == 0) {
      ch = ' ';
    } else if ((byte < 0x20 && ch != '\r' && ch != '\n' && ch != '\f') || byte == 0x7F) {
      ch = '?';
    }
  }
  return out;
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return std::nullopt;
  if (cp < 0x7F) return static_cast<std::uint8_t>(cp);
  const auto it = std::lower_bound(reverse_table.begin(), reverse_table.end(), Mapping{cp, 0});
  if (it == reverse_table.end() || it->first != cp) return std::nullopt;
  return it->second;
}

std::uint8_t cp437_upper(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 'a' + 'A');
  switch (byte) {
    case 0x87:
      return 0x80;  // ç
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    case 0x84:
      return 0x8E;  // ä
    case 0x86:
      return 0x8F;  // å
    case 0x91:
      return 0x92;  // æ
    case 0x94:
      return 0x99;  // ö
    case 0xA4:
      return 0xA5;  // ñ
    default:
      return byte;
  }
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(cp437_upper(static_cast<std::uint8_t>(c)));
  return out;
}

std::string utf8_to_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    // The length of the sequence, the smallest code point it may carry, the lead's own bits.
    std::size_t size = 1;
    char32_t least = 0;
    char32_t cp = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
      size = 2, least = 0x80, cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      size = 3, least = 0x800, cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      size = 4, least = 0x10000, cp = lead & 0x07u;
    } else if (lead >= 0x80) {
      size = 0;  // a continuation byte or a lead that UTF-8 never uses
    }
    bool valid = size > 0 && i + size <= text.size();
    for (std::size_t k = 1; valid && k < size; ++k) {
      valid = (byte(i + k) & 0xC0u) == 0x80u;
      cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    valid = valid && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    const auto mapped = unicode_to_cp437(cp);
    out += mapped ? static_cast<char>(*mapped) : '?';
    i += size;
  }
  return out;
}

}  // namespace fairwick::text
