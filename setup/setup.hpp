// The set-up utilities: team changes, season resets, league settings and the statistics printout.
#pragma once

#include <exception>

#include "app/app.hpp"

namespace fairwick::setup {

using app::App;
using app::Step;

Step setup_utilities(App& app);

// Menu options 1 to 4: a player's team, and the season resets.
Step change_team_number(App& app);
Step zero_team_points(App& app);
Step zero_player_points(App& app);
Step zero_old_scores(App& app);

// The league settings.
Step change_president(App& app);
Step change_sub_coordinator(App& app);
Step change_handicapper(App& app);
Step change_course_par(App& app);
Step change_league_day(App& app);
Step change_handicap_method(App& app);
Step change_team_count(App& app);
Step change_team_size(App& app);

Step statistics_printout(App& app);

// Where the error recovery goes when the statistics printout failed: the reason, then Esc for
// the set-up menu or any other key to print again from player 1.
Step statistics_stopped(App& app, const app::Stopped& stopped);

// " DONE " and "PRESS ANY KEY" on the screen as it stands, then back to the set-up menu.
Step done_over_screen(console::Console& c);
// The same on a cleared screen.
Step finished(console::Console& c);

// " ARE YOU SURE ?? ": whether the answer was "Y" or "y".
bool confirmed(console::Console& c);

}  // namespace fairwick::setup
