// League texts outside the console: the code page of the league file as UTF-8 for what the
// command-line actions write, and typed UTF-8 back in the code page for what they look up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fairwick::league {

// Each code-page byte as the console shows it (0x81 is "ü", 0x0E is "♫").
std::string utf8_text(std::string_view code_page);

// The code-page form of a UTF-8 text; none when it is not UTF-8 or holds a character the code
// page lacks (control characters included).
std::optional<std::string> code_page_text(std::string_view utf8);

}  // namespace fairwick::league
