// The handicap rule: the best ten of the last 20 (or 13) scores, at 96 %, less the course par.
#pragma once

#include <string>

#include "league/league.hpp"

namespace fairwick::league {

// The computation of one handicap, step by step: what the rule stores and what an explanation
// of it shows come from this one function.
struct HandicapSteps {
  int method = 0;                      // 20 or 13; 0 for a method that computes nothing
  int first = 1;                       // the oldest slot considered: 1, or 8 for the last 13
  Slots<float, score_slots> value{};   // each considered slot's score value; 0 is no score
  Slots<bool, score_slots> counted{};  // the slots whose scores make the sum
  int empty = 0;                       // considered slots without a score
  float sum = 0;                       // added one score at a time in single precision
  int divisor = 0;                     // the counted scores, at most 10; 0 when there are none
  double ninety_six = 0;               // sum x 0.96 / divisor
  double unrounded = 0;                // ninety_six + .5 - par, before the single rounding
  std::string text;                    // the handicap as stored; empty when nothing is computed
  bool computed() const { return divisor > 0; }
};

// The steps of player p's handicap by the league's method. A p outside the roster table, or a
// method other than 20 and 13, computes nothing.
HandicapSteps handicap_steps(const League& league, int p);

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
double playing_handicap(const StoredNumber& handicap);

// Player p's playing handicap as the screens and printouts show it: a single-precision number
// (a value beyond that range shows as the largest one). 0 for a p outside the roster table.
float printed_handicap(const League& league, int p);

}  // namespace fairwick::league
