#include "roster/roster.hpp"

namespace fairwick::roster {

Step player_listing(App&) { return Step::main_menu; }

}  // namespace fairwick::roster
