/*
 * Resets a league's points and scores in place and relates course par, holes and handicap.
 * keep_last_four_scores joins two of the rules: rebuild_par picks one par for the league, then
 * handicap_score turns each player's handicap into the text for his recent slots. The handicaps
 * themselves stay as they are.
 */
#include "league/setup_rules.hpp"

#include "text/numbers.hpp"

namespace fairwick::league {

void zero_team_points(League& league) {
  const double teams = league.settings.team_count.value();
  // The count is compared unrounded: 5.5 resets teams 1 to 5, and 0 or less resets none.
  for (int t = 1; t <= max_teams && t <= teams; ++t) league.teams.team_points[t] = "0";
}

void zero_player_points(League& league) {
  for (int p = 1; p <= league.players(); ++p) league.roster.total_points[p] = "0";
}

float rebuild_par(const LeagueSettings& settings) {
  if (settings.holes == 9) return 36;
  if (settings.holes == 18) return 72;
  return settings.course_par <= 40 ? 36.0f : 72.0f;
}

std::string handicap_score(const StoredNumber& handicap, float par) {
  constexpr double factor = 1.04f;  // the single-precision constants, not the exact decimals
  constexpr double offset = 0.208f;
  const double h = handicap.value();
  const float v = text::to_single((h + par) * factor + offset);
  const std::string text = text::number_text(v);
  // Handicap 10 at par 72 gives 82 x 1.04 + 0.208 = 85.488, cut to ' 85' without rounding; a text
  // without a point stays whole.
  return text.substr(0, text.find('.'));
}

void keep_last_four_scores(League& league) {
  auto& roster = league.roster;
  const std::string no_score = "0";  // assigned from a string: GCC 12 warns wrongly of a literal here
  for (int p = 1; p <= league.players(); ++p) {
    for (int k = 1; k <= 16; ++k) roster.score[p][k] = no_score;
  }
  const float par = rebuild_par(league.settings);
  for (int p = 1; p <= league.players(); ++p) {
    const std::string score = handicap_score(roster.handicap[p], par);
    for (int k = 17; k <= score_slots; ++k) roster.score[p][k] = score;
  }
}

float holes_for_par(float course_par, float holes) {
  if (course_par >= 27 && course_par <= 40) return 9;
  if (course_par >= 41 && course_par <= 76) return 18;
  return holes;
}

bool course_par_ok(float course_par) { return course_par >= 27 && course_par <= 76; }

}  // namespace fairwick::league
