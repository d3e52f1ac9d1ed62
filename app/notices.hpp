// What messages that must be read have in common: a key pressed after the message appeared, and
// reasons of any length shown whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/step.hpp"
#include "console/console.hpp"

namespace fairwick::app {

// Drops the keys typed before a message appeared, so that a key meant for the screen before
// cannot dismiss it unseen, then shows the message: every key from then on is taken.
void discard_typed_ahead(console::Console& c);

// Waits for a key pressed after the message appeared.
void wait_fresh_key(console::Console& c);

// "PRESS ANY KEY" at `column` of the current line, then a key pressed after the message appeared.
void press_any_fresh_key(console::Console& c, int column);

// What the printer shows while it is not ready: called before each new attempt. An Esc
// abandons the printout (throws Failure).
void printer_not_ready(console::Console& c);

// `text` in lines of at most `width` characters, broken at blanks where it can be.
std::vector<std::string> wrapped(std::string_view text, std::size_t width);

// A failure's reason as shown: upper case, but the file name at `name_at` for `name_size`
// characters keeps its letters.
std::string shown_reason(std::string_view reason, std::size_t name_at, std::size_t name_size);

// The screen of a printout that a failure stopped: its banner and the failure's reason,
// wrapped. The caller adds the keys that go on from row 17.
void printout_stopped(console::Console& c, const Stopped& stopped);

}  // namespace fairwick::app
