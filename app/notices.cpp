#include "app/notices.hpp"

#include "common/failure.hpp"

namespace fairwick::app {

void discard_typed_ahead(console::Console& c) {
  while (!c.poll_key().empty()) {
  }
}

void wait_fresh_key(console::Console& c) {
  discard_typed_ahead(c);
  c.wait_key();
}

void press_any_fresh_key(console::Console& c, int column) {
  c.tab_to(column);
  c.print_text("PRESS ANY KEY");
  wait_fresh_key(c);
}

void printer_not_ready(console::Console& c) {
  c.print_line();
  c.banner(12, 26, " PLEASE TURN ON THE PRINTER ");
  // About once a second the statement is tried again; Esc gives up the printout.
  if (c.wait_for_escape(1.0)) throw Failure("printout abandoned at the printer message");
}

std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  while (!text.empty()) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    std::size_t cut = text.size();
    if (cut > width) {
      cut = width;
      const std::size_t blank = text.substr(0, width + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) cut = blank;  // else a word longer than a line
    }
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(cut);
  }
  return lines;
}

}  // namespace fairwick::app
