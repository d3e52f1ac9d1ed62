// A player's deletion across everything the run holds that names players.
#include "app/app.hpp"
#include "league/roster_rules.hpp"

namespace fairwick::app {

void delete_from_league(App& app, int player) {
  const int last = app.league.players();
  league::delete_player(app.league, player);
  app.session.sheet.renumber_after_delete(player, last);
}

}  // namespace fairwick::app
