#include "roster/roster.hpp"

namespace fairwick::roster {

Step add_new_score(App&) { return Step::main_menu; }

}  // namespace fairwick::roster
