#include "setup/setup.hpp"

namespace fairwick::setup {

Step setup_utilities(App&) { return Step::main_menu; }

}  // namespace fairwick::setup
