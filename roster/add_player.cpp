#include "roster/roster.hpp"

namespace fairwick::roster {

Step add_players(App&) { return Step::main_menu; }

}  // namespace fairwick::roster
