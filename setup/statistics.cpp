#include "setup/setup.hpp"

namespace fairwick::setup {

Step statistics_printout(App&) { return Step::main_menu; }

}  // namespace fairwick::setup
