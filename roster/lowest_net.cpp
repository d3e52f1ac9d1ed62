// The players whose newest score less the playing handicap lies in the band of good net scores.
#include <string>

#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "roster/roster.hpp"
#include "text/numbers.hpp"

namespace fairwick::roster {

Step lowest_net_scores(App& app) {
  using console::End;
  auto& c = app.console;
  const auto& lg = app.league;
  c.clear_screen();
  c.print_line();
  c.tab_to(30);
  c.print_text("LOWEST NET SCORES");
  app::rule_of_stars(c, 20, 40);
  c.print_line();
  // Sorted by net score, equal ones in roster order; a fractional net matches no band value.
  for (const auto& [low, high] : league::low_net_bands(lg.settings.holes)) {
    for (int n = low; n <= high; ++n) {
      for (int p = 1; p <= lg.players(); ++p) {
        const double net = league::net_score(lg, p);
        if (net != n) continue;
        c.tab_to(23);
        c.print_number(p, End::stay);
        c.tab_to(27);
        c.print_text(lg.roster.player_name[p], End::stay);
        c.tab_to(40);
        c.print_text(lg.roster.score[p][league::score_slots], End::stay);
        c.print_text("  ", End::stay);
        c.print_double(league::playing_handicap(lg.roster.handicap[p]), End::stay);
        c.tab_to(49);
        c.print_double(net);
      }
    }
  }
  c.print_line();
  // Every answer, 100 included, leads back to the main menu.
  c.input_number("                              PRESS ENTER");
  c.clear_screen();
  return Step::main_menu;
}

}  // namespace fairwick::roster
