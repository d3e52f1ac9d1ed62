/*
 * Turns single-precision values into whole numbers fit for indexing and keeps the player count
 * within the roster table.
 */
#include "league/league.hpp"

#include <algorithm>
#include <cmath>

#include "text/numbers.hpp"

namespace fairwick::league {

int whole(float value) {
  if (std::isnan(value)) return 0;
  const double r = text::round_half_even(static_cast<double>(value));
  // Limited before the cast, because converting a double outside int's range is undefined.
  if (r > 1e9) return 1000000000;
  if (r < -1e9) return -1000000000;
  return static_cast<int>(r);
}

void League::set_players(int count) { players_ = std::clamp(count, 0, max_players); }

}  // namespace fairwick::league
