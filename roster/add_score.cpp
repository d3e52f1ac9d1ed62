// One player's newest score, then the follow-up menu: his handicap, his points, the next player.
#include <string>

#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "roster/roster.hpp"
#include "text/cp437.hpp"

namespace fairwick::roster {

namespace {

// The player line is printed under its own heading wherever the cursor stands, so the caller
// clears or positions the screen first.
void show_player(App& app, int p) {
  show_roster_heading(app.console);
  show_player_line(app.console, app.league, p);
}

// "M" has no case of its own in score_screen: it takes the default there, together with every key
// the menu does not list.
char follow_up_menu(console::Console& c) {
  return app::lines_then_key(
      c, 27,
      {"", "C   CHANGE ANOTHER PLAYER", "", "M   MAIN MENU", "", "R   REVIEW all LISTINGS", "",
       "U   UPDATE this HANDICAP", "", "E   ENTER POINTS"});
}

// The screen and its follow-up menu; "C" leads to `change_another`.
Step score_screen(App& app, int p, Step change_another) {
  auto& c = app.console;
  auto& lg = app.league;
  // Players are numbered from 1, and `p` indexes the roster further down, so a number outside the
  // list goes back before anything is drawn or stored.
  if (p < 1 || p > lg.players()) return Step::main_menu;

  c.clear_screen();
  c.banner(1, 28, " ADD NEW SCORE TO PLAYER ");
  app::rule_of_stars(c, 20, 40);
  c.tab_to(29);
  c.print_text("PLAYER TO BE CHANGED");
  app::rule_of_stars(c, 31, 15);
  show_player(app, p);
  c.locate(12, 34);
  c.print_text("<Q> TO ESCAPE");
  c.print_line();
  c.locate(14, 30);
  const std::string score = c.input_text("INPUT NEW ROUND SCORE.");
  // "Q" or "q" skips only the storing. The menu still follows, and "U" and "E" then work on the
  // same player with his scores as they were.
  if (text::upper_case(score) != "Q") {
    // The handicap waits for "U" or the update of all handicaps.
    league::push_score(lg.roster, p, score);
    c.clear_screen();
    show_player(app, p);
  }
  // "U" and "E" show the player again and come back to the menu, since their `break` leaves only
  // the switch; the other choices return.
  for (;;) {
    switch (follow_up_menu(c)) {
      case 'C':
        return change_another;
      case 'R':
        return Step::player_listing;
      case 'U':
        c.clear_screen();
        // Recomputed before show_player, whose line prints the handicap; the other way round the
        // old rating would stand under the heading.
        league::update_handicap(lg, p);
        app::rule_of_stars(c, 32, 15);
        c.banner(2, 30, " PLAYERS NEW RATING ");
        app::rule_of_stars(c, 32, 15);
        show_player(app, p);
        break;
      case 'E': {
        c.print_line();
        c.locate(15, 31);
        const float points = c.input_number("ENTER POINTS ");
        // The entry replaces the week's points but is added to the total. Entering 5 and then 3
        // leaves 3 for the week, while both entries have gone into the total.
        lg.roster.week_points[p] = points;
        lg.roster.total_points[p] = league::added_points(lg.roster.total_points[p], points);
        c.clear_screen();
        show_player(app, p);
        break;
      }
      default:
        return Step::main_menu;
    }
  }
}

}  // namespace

Step add_score(App& app, int player) { return score_screen(app, player, Step::search_player); }

Step add_next_score(App& app, int player) { return score_screen(app, player, Step::search_for_score); }

}  // namespace fairwick::roster
