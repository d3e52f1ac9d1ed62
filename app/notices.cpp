/*
 * Shows messages that have to be read and prepares their text. For a stopped printout,
 * shown_reason upper-cases the reason while keeping the spelling of names and options, and wrapped
 * then breaks it into rows. The key waits drop what was typed ahead before they wait.
 */
#include "app/notices.hpp"

#include <algorithm>

#include "common/failure.hpp"
#include "text/cp437.hpp"

namespace fairwick::app {

void discard_typed_ahead(console::Console& c) { c.drop_keys_then_show(); }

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
  // With a width of 0 nothing would ever be cut off and the loop would not end.
  if (width == 0) return lines;
  while (!text.empty()) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    std::size_t cut = text.size();
    if (cut > width) {
      cut = width;
      // One character past the width is searched, so a word that just fits stays whole: at width
      // 5, "SCORE CARD" breaks at the blank at index 5, while "SCORECARD" has none and is cut
      // after "SCORE".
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

std::string shown_reason(std::string_view reason, std::size_t name_at, std::size_t name_size) {
  std::string shown = text::upper_case(reason);
  if (name_at < reason.size()) {
    // Positions in `reason` are used on the copy, so upper-casing must keep the length. The size
    // is clipped to the end of the reason.
    const std::size_t size = std::min(name_size, reason.size() - name_at);
    shown.replace(name_at, size, reason.substr(name_at, size));
  }
  // An option of the command line, as a reason may name one, is typed as it is written.
  for (std::size_t at = reason.find(" --"); at != std::string_view::npos; at = reason.find(" --", at + 1)) {
    // In "use --restore now" the match is at 3 and the next blank at 13, so those ten characters
    // get their own letters back.
    const std::size_t end = std::min(reason.find_first_of(" ,;)", at + 1), reason.size());
    shown.replace(at, end - at, reason.substr(at, end - at));
  }
  return shown;
}

void printout_stopped(console::Console& c, const Stopped& stopped) {
  constexpr std::size_t reason_width = 60;
  constexpr std::size_t reason_lines = 4;
  c.clear_screen();
  c.banner(8, 25, " THE PRINTOUT HAS BEEN STOPPED ");
  std::vector<std::string> lines =
      wrapped(shown_reason(stopped.reason, stopped.name_at, stopped.name_size), reason_width);
  // Text beyond four lines is dropped, which keeps the reason on rows 11 to 14.
  if (lines.size() > reason_lines) lines.resize(reason_lines);
  int row = 11;
  for (const std::string& line : lines) {
    c.locate(row++, 11);
    c.print_text(line);
  }
}

}  // namespace fairwick::app
