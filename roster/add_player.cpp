// New players at the end of the roster, one after another until END is typed or the roster is full.
#include <string>

#include "app/dialogs.hpp"
#include "league/league.hpp"
#include "roster/roster.hpp"
#include "text/cp437.hpp"

namespace fairwick::roster {

namespace {

// A name must begin with "A" or a later character: blanks, digits and most punctuation come before it.
bool name_accepted(const std::string& name) {
  return !name.empty() && static_cast<unsigned char>(name[0]) >= 'A';
}

// What follows a new player's record.
enum class Then { next_player, review };

Step add_flow(App& app, Then then) {
  auto& c = app.console;
  auto& lg = app.league;
  c.tab_to(31);
  c.print_text("ADD PLAYER TO LIST");
  app::rule_of_stars(c, 20, 40);
  for (;;) {
    if (lg.players() >= league::max_players) {
      c.print_text("      SORRY, THE FILE IS FULL");
      c.print_text("   TYPE M TO RETURN TO MAIN MENU");
      c.wait_key();
      return Step::main_menu;
    }
    const int p = lg.players() + 1;
    lg.set_players(p);

    c.tab_to(25);
    c.print_text("WHEN YOU WISH TO END NEW ENTRIES ");
    c.banner(5, 35, " TYPE END ");
    c.print_text("  PLAYER NO.", console::End::stay);
    c.print_number(p);
    std::string name;
    do {
      name = c.input_text(" PLAYER NAME");
    } while (!name_accepted(name));
    lg.roster.player_name[p] = text::upper_case(name);
    if (name == "end" || name == "END") {
      c.clear_screen();
      lg.set_players(p - 1);
      return Step::main_menu;
    }
    enter_player_record(app, p);
    if (then == Then::review) return review_player_list(app);
    c.clear_screen();
  }
}

}  // namespace

Step add_players(App& app) { return add_flow(app, Then::next_player); }

Step add_one_player(App& app) { return add_flow(app, Then::review); }

}  // namespace fairwick::roster
