#include "league/handicap.hpp"

#include <algorithm>
#include <cmath>

#include "console/numbers.hpp"

namespace fairwick::league {

namespace {

// The single-precision number nearest to 0.96, as the league's arithmetic has always used.
constexpr float factor = 0.96f;

void best10(League& league, int p, int first) {
  if (p < 1 || p > max_players) return;
  Slots<float, score_slots> work{};  // the slots' values, sorted in place
  int empty = 0;
  for (int k = first; k <= score_slots; ++k) {
    work[k] = console::to_single(console::text_value(league.roster.score[p][k]));
    if (work[k] == 0) ++empty;
  }
  const int considered = score_slots - first + 1;
  if (empty == considered) return;  // nothing to average: the handicap stays as it is
  std::sort(work.begin() + first, work.end());

  // Empty slots sort first; the lowest recorded scores follow them.
  const int last = std::min(score_slots, first + empty + 9);
  float sum = 0;
  for (int k = first + empty; k <= last; ++k) sum += work[k];
  const int divisor = std::min(10, considered - empty);

  const double v =
      (static_cast<double>(sum) * static_cast<double>(factor) / divisor + 0.5) - league.settings.course_par;
  league.roster.handicap[p] = console::stored_number_text(console::to_single(v));
}

}  // namespace

void best10_of_20(League& league, int p) { best10(league, p, 1); }

void best10_of_13(League& league, int p) { best10(league, p, 8); }

void update_handicap(League& league, int p) {
  if (league.settings.handicap_method == 20) best10_of_20(league, p);
  if (league.settings.handicap_method == 13) best10_of_13(league, p);
}

void update_every_handicap(League& league) {
  for (int p = 1; p <= league.players(); ++p) update_handicap(league, p);
}

double playing_handicap(const std::string& handicap) { return std::floor(console::text_value(handicap)); }

float printed_handicap(const League& league, int p) {
  if (p < 0 || p > max_players) return 0;
  return console::to_single(playing_handicap(league.roster.handicap[p]));
}

}  // namespace fairwick::league
