#include "league/league.hpp"

#include <cmath>

namespace fairwick::league {

int whole(float value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(static_cast<double>(value));  // the default mode rounds halves to even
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
