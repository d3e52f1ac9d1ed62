#include "roster/roster.hpp"

namespace fairwick::roster {

Step start_new_league(App&) { return Step::main_menu; }

void enter_player_record(App&) {}

}  // namespace fairwick::roster
