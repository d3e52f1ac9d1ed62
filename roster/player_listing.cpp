// The whole roster page by page, then the choice to see it again.
#include <string>

#include "roster/roster.hpp"
#include "text/numbers.hpp"

namespace fairwick::roster {

namespace {

// The first page holds 18 lines, every later one 17: the count starts again at 1.
constexpr int page_lines = 18;

void list_players(App& app) {
  auto& c = app.console;
  const int count = app.league.players();
  c.tab_to(31);
  c.print_text("PLAYER LISTING.");
  c.print_line();
  show_roster_heading(c);
  int on_page = 0;
  for (int p = 1; p <= count; ++p) {
    show_player_line(c, app.league, p);
    if (++on_page == page_lines) {
      c.print_line();
      c.print_text("                        PRESS <ENTER> FOR NEXT SET");
      // A key that ended an earlier page's pause waits for the answer; it must not end this one.
      c.pause_for_new_key(10);
      c.clear_screen();
      on_page = 1;
    }
    if (p == count) {
      c.print_line();
      c.tab_to(33);
      c.print_text("END OF FILE");
      c.print_line();
    }
  }
}

bool begins_with_digit(const std::string& answer) {
  return !answer.empty() && answer[0] >= '0' && answer[0] <= '9';
}

}  // namespace

Step player_listing(App& app) {
  auto& c = app.console;
  for (;;) {
    list_players(app);
    c.locate(23, 26);
    c.print_text("TYPE (1) TO REVIEW PLAYER LIST");
    c.locate(24, 27);
    c.print_text("     (2) FOR MAIN MENU");
    std::string answer;
    do {
      // Row 25 does not scroll: the prompt and its answer stay below the next screens.
      c.locate(25, 31);
      answer = c.input_text("ENTER YOUR CHOICE");
    } while (!begins_with_digit(answer));
    c.clear_screen();
    if (answer != "1") return Step::main_menu;
  }
}

}  // namespace fairwick::roster
