// The week: team listing and team points, the auxiliary inputs, the print routine with the
// printed sheet and the roll-over to next week.
#pragma once

#include <string>

#include "app/app.hpp"

namespace fairwick::weekly {

using app::App;
using app::Step;

// Main menu "7": the team number prompt, the listing with its totals, and its choices.
Step team_listing(App& app);
// Main menu "6": substitutes, did not play, no substitute, low gross and low net.
Step auxiliary_inputs(App& app);
// The checklist before a sheet run; also where the error recovery continues.
Step print_routine(App& app);
// The match date and the week's pairs, each printed at once.
Step pair_entry(App& app);
// A sheet printout that failed: says why, then the checklist again.
Step sheet_stopped(App& app, const app::Stopped& stopped);
// After this week's summary: a yes rolls over to next week, anything else ends the run.
Step closing_question(App& app);
// Every handicap recomputed, every team listed again, then next week's pairs.
Step roll_over(App& app);

// Lists the team numbered `team` as typed (its members in handicap order with their marks)
// and forms its line-up and week's total; returns after the member lines. A team short of
// players is only named, and false is returned: the caller goes on to the adding of one player.
[[nodiscard]] bool list_team(App& app, const std::string& team);

// Whether the league's number of teams is one the team tables hold; when it is not, says so
// and waits for a key.
bool team_count_usable(App& app);

}  // namespace fairwick::weekly
