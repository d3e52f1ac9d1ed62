// The season resets and settings rules of the set-up utilities, without a screen.
#pragma once

#include <string>

#include "league/league.hpp"

namespace fairwick::league {

// Team points "0" for the teams the league has (at most the twelve of the table); the others
// keep theirs.
void zero_team_points(League& league);

// Points to date "0" for every player.
void zero_player_points(League& league);

// The par added to a handicap to rebuild scores: 36 for 9 holes, 72 for 18; a league of any
// other size by its course par (40 or less is a 9-hole par).
float rebuild_par(const LeagueSettings& settings);

// The score a handicap stands for: (h + par) x 1.04 + 0.208 as a single-precision value, its
// number text cut before the decimal point, sign blank kept (' 86').
std::string handicap_score(const StoredNumber& handicap, float par);

// Slots 1 to 16 of every player become "0", slots 17 to 20 the score his handicap stands for.
void keep_last_four_scores(League& league);

// The holes a course par makes: 27 to 40 is 9, 41 to 76 is 18; a par between 40 and 41 keeps
// the holes as they were.
float holes_for_par(float course_par, float holes);

bool course_par_ok(float course_par);

}  // namespace fairwick::league
