/*
 * Holds the prompt, key and menu patterns that screens share, drawn on the console passed in.
 * Letters are compared through key_letter, which folds case and gives 0 for a special key, so the
 * waiting loops rule out 0 before they look for a match. Those loops take their first key with
 * wait_key and later ones with wait_next_key.
 */
#include "app/dialogs.hpp"

#include <cstdint>

#include "text/cp437.hpp"

namespace fairwick::app {

void lines_at(console::Console& c, int column, std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) {
    if (line.empty()) {
      c.print_line();
      continue;
    }
    c.tab_to(column);
    c.print_text(line);
  }
}

char lines_then_key(console::Console& c, int column, std::initializer_list<std::string_view> lines) {
  lines_at(c, column, lines);
  return key_letter(c.wait_key());
}

void rule_of_stars(console::Console& c, int column, int count) {
  c.tab_to(column);
  // The count must not be negative, as the cast would turn it into an enormous length.
  c.print_text(std::string(static_cast<std::size_t>(count), '*'));
}

void press_any_key(console::Console& c, int column) {
  c.tab_to(column);
  c.print_text("PRESS ANY KEY");
  c.wait_key();
}

char key_letter(console::Key key) {
  if (key.is_special()) return 0;
  // The step through uint8_t keeps characters above 127 from arriving as negative values where
  // char is signed.
  return static_cast<char>(text::cp437_upper(static_cast<std::uint8_t>(key.character())));
}

char wait_menu_key(console::Console& c, std::string_view keys) {
  for (console::Key key = c.wait_key();; key = c.wait_next_key()) {
    const char k = key_letter(key);
    if (k != 0 && keys.find(k) != std::string_view::npos) return k;
  }
}

Step menu_choice(console::Console& c, std::span<const MenuItem> items, int column, int choice_row) {
  for (const MenuItem& item : items) {
    if (item.label.empty()) continue;
    if (item.banner_row != 0) {
      c.banner(item.banner_row, column, item.label);
    } else {
      c.tab_to(column);
      c.print_text(item.label);
    }
  }
  c.print_line();
  c.banner(choice_row, 30, " ENTER YOUR CHOICE ");
  for (console::Key key = c.wait_key();; key = c.wait_next_key()) {
    const char k = key_letter(key);
    // Items are tried in order, so if two share a key the first one wins.
    for (const MenuItem& item : items) {
      if (k != 0 && item.key == k) {
        c.clear_screen();
        return item.next;
      }
    }
  }
}

std::string input_text_until(console::Console& c, std::string_view prompt, bool (*ok)(std::string_view)) {
  for (;;) {
    // An empty answer is put to `ok` like any other, so `ok` must decide whether it passes.
    std::string answer = c.input_text(prompt);
    if (ok(answer)) return answer;
  }
}

bool is_yes(console::Key key) {
  return key == console::Key::ordinary('Y') || key == console::Key::ordinary('y');
}

}  // namespace fairwick::app
