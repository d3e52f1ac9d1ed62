#include "roster/roster.hpp"

namespace fairwick::roster {

Step lowest_net_scores(App&) { return Step::main_menu; }

}  // namespace fairwick::roster
