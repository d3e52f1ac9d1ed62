// The one-line view of a player and the heading above it.
#include "league/handicap.hpp"
#include "roster/roster.hpp"

namespace fairwick::roster {

void show_roster_heading(console::Console& c) {
  c.print_text("    NO.       PLAYER NAME           SCORES            PTS         HDCP");
  c.print_line();
}

void show_player_line(console::Console& c, const league::League& league, int p) {
  using console::End;
  if (p < 0 || p > league::max_players) p = 0;
  const auto& r = league.roster;
  c.tab_to(4);
  c.print_number(p, End::stay);
  c.tab_to(14);
  c.print_text(r.player_name[p], End::stay);
  const int columns[] = {31, 36, 41, 46};
  for (int i = 0; i < 4; ++i) {
    c.tab_to(columns[i]);
    c.print_text(r.score[p][17 + i], End::stay);
  }
  c.tab_to(56);
  c.print_text(r.total_points[p].text(), End::stay);
  c.tab_to(67);
  // Held as a single-precision number before it is shown, like every stored value.
  c.print_number(league::printed_handicap(league, p));
}

}  // namespace fairwick::roster
