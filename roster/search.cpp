// The search screen, the name lookup, the result menu and deleting the player found.
#include "app/dialogs.hpp"
#include "console/numbers.hpp"
#include "league/roster_rules.hpp"
#include "roster/roster.hpp"

namespace fairwick::roster {

namespace {

void search_screen(App& app) {
  auto& c = app.console;
  c.clear_screen();
  c.banner(1, 31, " SEARCH FOR PLAYER ");
  c.tab_to(21);
  c.print_text(std::string(40, '*'));
  app.session.name_query = c.input_text("           TYPE THE NAME OF THE PLAYER THAT YOU ARE SEARCHING FOR ");
}

// Ends the line, then finds the player named by the query; a match becomes `current_player`.
std::optional<int> lookup(App& app) {
  app.console.print_line();
  const auto p = league::find_by_prefix(app.league, app.session.name_query);
  if (p) app.session.current_player = static_cast<float>(*p);
  return p;
}

// The result menu's lines, then its key, upper-cased.
char result_menu(console::Console& c) {
  c.print_line();
  for (const char* line : {"(S) SEARCH FOR ANOTHER PLAYER", "(R) RETURN TO MENU", "(D) DELETE THIS PLAYER",
                           "(A) ADD NEW SCORE TO PLAYER"}) {
    c.tab_to(28);
    c.print_text(line);
    c.print_line();
  }
  return app::key_letter(c.wait_key());
}

}  // namespace

void not_found_screen(console::Console& c) {
  c.clear_screen();
  c.locate(6, 25);
  c.print_text("NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM");
  c.print_line();
}

Step search_player(App& app) {
  search_screen(app);
  const auto p = lookup(app);
  if (!p) {
    not_found_screen(app.console);
    // No player is selected here: "A" and "D" lead to the main menu like the other keys.
    return result_menu(app.console) == 'S' ? Step::search_player : Step::main_menu;
  }
  show_roster_heading(app.console);
  show_player_line(app.console, app.league, *p);
  switch (result_menu(app.console)) {
    case 'A':
      return Step::add_score;
    case 'S':
      return Step::search_player;
    case 'D':
      return Step::delete_player;
    default:
      return Step::main_menu;
  }
}

Step search_for_score(App& app) {
  search_screen(app);
  if (lookup(app)) return Step::add_next_score;
  not_found_screen(app.console);
  return result_menu(app.console) == 'S' ? Step::search_for_score : Step::main_menu;
}

int find_player(App& app) {
  for (;;) {
    if (const auto p = lookup(app)) return *p;
    not_found_screen(app.console);
    if (result_menu(app.console) != 'S') throw app::Leave{Step::main_menu};
    search_screen(app);
  }
}

Step delete_player(App& app) {
  auto& c = app.console;
  const int p = league::whole(app.session.current_player);
  const int last = app.league.players();
  league::delete_player(app.league, p);
  app.session.sheet.renumber_after_delete(p, last);
  c.clear_screen();
  c.locate(11, 31);
  c.print_text("PLAYER DELETED");
  c.print_line();
  app::press_any_key(c, 32);
  return Step::main_menu;
}

}  // namespace fairwick::roster
