#include "text/escaped.hpp"

#include <cstdint>

namespace fairwick::text {

namespace {

void escape(std::string& out, std::uint8_t byte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out += "\\x";
  out += hex[byte >> 4];
  out += hex[byte & 0x0F];
}

// The length of the UTF-8 character at the start of `text`; 0 when none begins there.
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t size = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
  } else {
    return 0;
  }
  if (text.size() < size) return 0;
  for (std::size_t k = 1; k < size; ++k) {
    if ((static_cast<std::uint8_t>(text[k]) & 0xC0) != 0x80) return 0;
  }
  return size;
}

}  // namespace

std::string escaped_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      escape(out, byte);
      ++i;
      continue;
    }
    if (byte < 0x80) {
      out += text[i++];
      continue;
    }
    const std::size_t size = utf8_length(text.substr(i));
    if (size == 2 && byte == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
      // U+0080 to U+009F, the C1 controls in UTF-8.
      escape(out, byte);
      escape(out, static_cast<std::uint8_t>(text[i + 1]));
      i += 2;
    } else if (size > 0) {
      out.append(text.substr(i, size));
      i += size;
    } else if (byte < 0xA0) {
      escape(out, byte);  // a C1 control to a terminal that reads bytes
      ++i;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace fairwick::text
