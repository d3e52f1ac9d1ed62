#include "league/handicap.hpp"

#include <algorithm>
#include <cmath>

#include "text/numbers.hpp"

namespace fairwick::league {

namespace {

// The single-precision number nearest to 0.96, as the league's arithmetic has always used.
constexpr float factor = 0.96f;

HandicapSteps steps_from(const League& league, int p, int method) {
  HandicapSteps steps;
  if (p < 1 || p > max_players) return steps;
  steps.method = method;
  steps.first = method == 13 ? 8 : 1;
  const int first = steps.first;
  // The considered slots in ascending order of score; of equal scores the newer counts first.
  Slots<int, score_slots> order{};
  int n = 0;
  for (int k = first; k <= score_slots; ++k) {
    steps.value[k] = text::to_single(text::text_value(league.roster.score[p][k]));
    if (steps.value[k] == 0) ++steps.empty;
    order[n++] = k;
  }
  const int considered = score_slots - first + 1;
  if (steps.empty == considered) return steps;  // nothing to average
  std::stable_sort(order.begin(), order.begin() + n, [&](int a, int b) {
    return steps.value[a] < steps.value[b] || (steps.value[a] == steps.value[b] && a > b);
  });

  // Empty slots sort first; the lowest recorded scores follow them.
  const int last = std::min(considered - 1, steps.empty + 9);
  for (int i = steps.empty; i <= last; ++i) {
    steps.counted[order[i]] = true;
    steps.sum += steps.value[order[i]];
  }
  steps.divisor = std::min(10, considered - steps.empty);
  steps.ninety_six = static_cast<double>(steps.sum) * static_cast<double>(factor) / steps.divisor;
  steps.unrounded = (steps.ninety_six + 0.5) - league.settings.course_par;
  steps.text = text::stored_number_text(text::to_single(steps.unrounded));
  return steps;
}

void best10(League& league, int p, int method) {
  const HandicapSteps steps = steps_from(league, p, method);
  // Without a score to average the handicap stays as it is.
  if (steps.computed()) league.roster.handicap[p] = steps.text;
}

}  // namespace

HandicapSteps handicap_steps(const League& league, int p) {
  const float method = league.settings.handicap_method;
  if (method == 20) return steps_from(league, p, 20);
  if (method == 13) return steps_from(league, p, 13);
  return {};
}

void best10_of_20(League& league, int p) { best10(league, p, 20); }

void best10_of_13(League& league, int p) { best10(league, p, 13); }

void update_handicap(League& league, int p) {
  if (league.settings.handicap_method == 20) best10_of_20(league, p);
  if (league.settings.handicap_method == 13) best10_of_13(league, p);
}

void update_every_handicap(League& league) {
  for (int p = 1; p <= league.players(); ++p) update_handicap(league, p);
}

double playing_handicap(const StoredNumber& handicap) { return std::floor(handicap.value()); }

float printed_handicap(const League& league, int p) {
  if (p < 0 || p > max_players) return 0;
  return text::to_single(playing_handicap(league.roster.handicap[p]));
}

}  // namespace fairwick::league
