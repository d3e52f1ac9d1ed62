#include "weekly/weekly.hpp"

namespace fairwick::weekly {

Step print_routine(App&) { return Step::main_menu; }

}  // namespace fairwick::weekly
