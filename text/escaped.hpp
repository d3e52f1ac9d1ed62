// Texts from outside (the command line, a league file) on a terminal: shown, never obeyed.
#pragma once

#include <string>
#include <string_view>

namespace fairwick::text {

// The text with every control character as \xNN: the C0 controls and DEL, and the C1 controls
// both as UTF-8 and as single bytes that begin no UTF-8 character. Everything else, UTF-8 or
// not, stays as it is.
std::string escaped_controls(std::string_view text);

}  // namespace fairwick::text
