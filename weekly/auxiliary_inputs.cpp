#include "weekly/weekly.hpp"

namespace fairwick::weekly {

Step auxiliary_inputs(App&) { return Step::main_menu; }

}  // namespace fairwick::weekly
