#include "app/dialogs.hpp"

#include <cstdint>

#include "console/cp437.hpp"

namespace fairwick::app {

void press_any_key(console::Console& c, int column) {
  c.tab_to(column);
  c.print_text("PRESS ANY KEY");
  c.wait_key();
}

char key_letter(const std::string& key) {
  if (key.size() != 1) return 0;
  return static_cast<char>(console::cp437_upper(static_cast<std::uint8_t>(key[0])));
}

std::string wait_menu_key(console::Console& c, std::string_view keys) {
  for (;;) {
    const char k = key_letter(c.wait_key());
    if (k != 0 && keys.find(k) != std::string_view::npos) return std::string(1, k);
  }
}

std::string input_text_until(console::Console& c, std::string_view prompt, bool (*ok)(std::string_view)) {
  for (;;) {
    std::string answer = c.input_text(prompt);
    if (ok(answer)) return answer;
  }
}

bool is_yes(const std::string& key) { return key == "Y" || key == "y"; }

}  // namespace fairwick::app
