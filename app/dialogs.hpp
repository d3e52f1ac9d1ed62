// Small dialogue patterns that many screens repeat.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "app/step.hpp"
#include "console/console.hpp"

namespace fairwick::app {

// Each of `lines` at `column` on a line of its own; an empty text is an empty line.
void lines_at(console::Console& c, int column, std::initializer_list<std::string_view> lines);
// The same, then a key: its upper-cased character, or 0 for a special key.
char lines_then_key(console::Console& c, int column, std::initializer_list<std::string_view> lines);

// A rule of `count` asterisks at `column` of the current line, ending the line.
void rule_of_stars(console::Console& c, int column, int count);

// "PRESS ANY KEY" at `column` of the current line, then waits for a key.
void press_any_key(console::Console& c, int column);

// Waits for one of `keys` (upper-case letters or digits; letters are taken in either case) and
// returns it upper-cased. Every other key is ignored.
char wait_menu_key(console::Console& c, std::string_view keys);

// One choice of a menu: its key, the row that names it, and the screen it leads to.
struct MenuItem {
  char key;                // a digit or an upper-case letter, which is taken in either case
  std::string_view label;  // empty for a key that the menu takes without naming it
  Step next;
  int banner_row = 0;  // a row of its own in banner colours; 0 for the next line
};

// A menu below its heading: each named item at `column` on a line of its own, an empty line,
// " ENTER YOUR CHOICE " at `choice_row`; then every key but the items' is ignored. The screen
// is cleared and the chosen item's screen comes next.
Step menu_choice(console::Console& c, std::span<const MenuItem> items, int column, int choice_row);

// Asks with `prompt` until the typed answer passes `ok`, each time on the next row.
std::string input_text_until(console::Console& c, std::string_view prompt, bool (*ok)(std::string_view));

// Whether a key is "Y" or "y".
bool is_yes(console::Key key);

// The upper-cased character of a key, or 0 for a special key.
char key_letter(console::Key key);

}  // namespace fairwick::app
