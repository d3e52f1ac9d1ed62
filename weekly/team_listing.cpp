#include "weekly/weekly.hpp"

namespace fairwick::weekly {

Step team_listing(App&) { return Step::main_menu; }

}  // namespace fairwick::weekly
