// The player statistics printout: three printer lines per player. When it fails, a screen of
// its own says why and lets the user print again or give up.
#include <string>

#include "app/notices.hpp"
#include "console/keys.hpp"
#include "league/handicap.hpp"
#include "setup/setup.hpp"

namespace fairwick::setup {

Step statistics_printout(App& app) {
  auto& pr = app.printer;
  const auto& roster = app.league.roster;
  pr.begin_printout("FAIRWICK statistics");
  for (int p = 1; p <= app.league.players(); ++p) {
    pr.print_line();
    pr.print_number(p, console::End::stay);
    pr.print_text(" ", console::End::stay);
    pr.print_text(roster.player_name[p]);
    for (int k = 1; k <= league::score_slots; ++k) {
      pr.print_text(roster.score[p][k], console::End::stay);
      pr.print_text(" ", console::End::stay);
    }
    pr.print_text(",POINTS-", console::End::stay);
    pr.print_text(roster.total_points[p].text(), console::End::stay);
    pr.print_text(",HDCP-", console::End::stay);
    pr.print_number(league::printed_handicap(app.league, p));
  }
  pr.end_printout();
  return Step::setup_utilities;
}

Step statistics_stopped(App& app, const app::Stopped& stopped) {
  auto& c = app.console;
  app::printout_stopped(c, stopped);
  c.locate(17, 20);
  c.print_text("PRESS ESC TO RETURN TO THE SET-UP MENU");
  c.tab_to(20);
  c.print_text("OR ANY OTHER KEY TO PRINT AGAIN FROM PLAYER 1");
  return c.wait_key() == console::key::escape ? Step::setup_utilities : Step::statistics_printout;
}

}  // namespace fairwick::setup
