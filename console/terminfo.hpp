// What the terminal's terminfo entry says it can do, as far as the renderer asks: read from the
// compiled entry of $TERM where the system keeps them.
#pragma once

#include <string>
#include <string_view>

namespace fairwick::console {

// Whether the compiled terminfo entry `entry` (the bytes of the file) has the repeat capability
// in the ANSI form CSI n b, which repeats the character before it.
bool has_ansi_repeat(std::string_view entry);

// The bytes of the compiled entry for terminal type `term`, looked up as the terminfo library
// does ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then the system's directories); "" when none.
std::string terminfo_entry(const std::string& term);

}  // namespace fairwick::console
