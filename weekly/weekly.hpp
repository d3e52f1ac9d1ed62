// The week: team listing and team points, the auxiliary inputs, the print routine with the
// printed sheet and the roll-over to next week.
#pragma once

#include "app/app.hpp"

namespace fairwick::weekly {

using app::App;
using app::Step;

Step team_listing(App& app);
Step auxiliary_inputs(App& app);
Step print_routine(App& app);

}  // namespace fairwick::weekly
