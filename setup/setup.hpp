// The set-up utilities: team changes, season resets, league settings and the statistics printout.
#pragma once

#include "app/app.hpp"

namespace fairwick::setup {

using app::App;
using app::Step;

Step setup_utilities(App& app);
Step statistics_printout(App& app);

}  // namespace fairwick::setup
