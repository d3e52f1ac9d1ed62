// The handicap rule: the best ten of the last 20 (or 13) scores, at 96 %, less the course par.
#pragma once

#include "league/league.hpp"

namespace fairwick::league {

// Computes handicap[p] from all 20 score slots.
void best10_of_20(League& league, int p);
// Computes handicap[p] from the last 13 score slots (8 to 20).
void best10_of_13(League& league, int p);
// The league's rule for player p: method 20 or 13; any other method changes nothing.
// A player without a recorded score in the slots considered keeps the handicap he has.
void update_handicap(League& league, int p);
// update_handicap for every player of the roster, in roster order.
void update_every_handicap(League& league);

// The playing handicap: the largest whole number not greater than the stored value.
double playing_handicap(const std::string& handicap);

// Player p's playing handicap as the screens and printouts show it: a single-precision number
// (a value beyond that range shows as the largest one). 0 for a p outside the roster table.
float printed_handicap(const League& league, int p);

}  // namespace fairwick::league
