// The search screen, the name lookup, the result menu and deleting the player found.
#include "app/dialogs.hpp"
#include "league/roster_rules.hpp"
#include "league/sheet_work.hpp"
#include "roster/roster.hpp"
#include "text/numbers.hpp"

namespace fairwick::roster {

namespace {

// Ends the line, then finds the player whose name begins with `name`.
std::optional<int> lookup(App& app, std::string_view name) {
  app.console.print_line();
  return league::find_by_prefix(app.league, name);
}

std::optional<int> player_search(App& app) { return search_screen(app, " SEARCH FOR PLAYER ", 31); }

// The same menu follows a player found and a failed search, so the caller decides which keys
// count: "D" and "A" work only in search_player, and only when there is a player to hand on.
char search_menu(console::Console& c) {
  return result_menu(c, {"(D) DELETE THIS PLAYER", "(A) ADD NEW SCORE TO PLAYER"});
}

}  // namespace

std::optional<int> search_screen(App& app, std::string_view title, int column) {
  auto& c = app.console;
  c.clear_screen();
  c.banner(1, column, title);
  app::rule_of_stars(c, 21, 40);
  const std::string name = c.input_text("           TYPE THE NAME OF THE PLAYER THAT YOU ARE SEARCHING FOR ");
  return lookup(app, name);
}

char result_menu(console::Console& c, std::initializer_list<std::string_view> own_choices) {
  app::lines_at(c, 28, {"", "(S) SEARCH FOR ANOTHER PLAYER", "", "(R) RETURN TO MENU", ""});
  // Each choice brings its own empty line, so the spacing holds for any number of choices.
  for (const std::string_view choice : own_choices) app::lines_at(c, 28, {choice, ""});
  // A special key gives 0, which matches no case in the callers, so an arrow key has the same
  // effect as "R".
  return app::key_letter(c.wait_key());
}

void not_found_screen(console::Console& c) {
  c.clear_screen();
  c.locate(6, 25);
  c.print_text("NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM");
  c.print_line();
}

app::Next search_player(App& app) {
  const auto p = player_search(app);
  if (!p) {
    not_found_screen(app.console);
    // No player is selected here: "A" and "D" lead to the main menu like the other keys.
    return search_menu(app.console) == 'S' ? Step::search_player : Step::main_menu;
  }
  // The search screen is not cleared: lookup has ended the prompt's line, and the heading and
  // player line go below the typed name.
  show_roster_heading(app.console);
  show_player_line(app.console, app.league, *p);
  switch (search_menu(app.console)) {
    case 'A':
      return {Step::add_score, *p};
    case 'S':
      return Step::search_player;
    case 'D':
      return {Step::delete_player, *p};
    default:
      return Step::main_menu;
  }
}

app::Next search_for_score(App& app) {
  // A player found skips the result menu. The step is add_next_score, not add_score, so that "C"
  // after the score returns to this search.
  if (const auto p = player_search(app)) return {Step::add_next_score, *p};
  not_found_screen(app.console);
  return search_menu(app.console) == 'S' ? Step::search_for_score : Step::main_menu;
}

// The first lookup uses the name handed in and draws no search screen; only "S" asks for a new
// one. The function returns only with a player found. Otherwise the exception ends the caller's
// work too, so callers need no test for a missing player, but should not count on code after the
// call being reached.
int find_player(App& app, std::string_view name) {
  std::optional<int> p = lookup(app, name);
  while (!p) {
    not_found_screen(app.console);
    if (search_menu(app.console) != 'S') throw app::Leave{Step::main_menu};
    p = player_search(app);
  }
  return *p;
}

Step delete_player(App& app, int player) {
  auto& c = app.console;
  // The deletion is carried out at once, without a question. The key awaited below only holds the
  // message on the screen and cannot take the deletion back.
  league::delete_from_league(app.league, app.session.sheet, player);
  c.clear_screen();
  c.locate(11, 31);
  c.print_text("PLAYER DELETED");
  c.print_line();
  app::press_any_key(c, 32);
  return Step::main_menu;
}

}  // namespace fairwick::roster
