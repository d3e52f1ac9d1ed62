// The shell's own screens: the start, the main menu with the handicaps' update, and the exit
// routine with the save.
#pragma once

#include "app/app.hpp"

namespace fairwick::app {

Step start_up(App& app);
Step main_menu(App& app);
Step update_all_handicaps(App& app);
Step exit_routine(App& app);
Step save_current_data(App& app);

}  // namespace fairwick::app
