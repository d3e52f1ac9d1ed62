#include "league/league.hpp"

#include <cmath>

#include "text/numbers.hpp"

namespace fairwick::league {

int whole(float value) {
  if (std::isnan(value)) return 0;
  const double r = text::round_half_even(static_cast<double>(value));
  if (r > 1e9) return 1000000000;
  if (r < -1e9) return -1000000000;
  return static_cast<int>(r);
}

int League::players() const {
  const int n = whole(roster.player_count);
  if (n < 0) return 0;
  return n > max_players ? max_players : n;
}

}  // namespace fairwick::league
