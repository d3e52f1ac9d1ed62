// The 100-player league of the measures: names, scores, handicaps and points of the kinds a
// season leaves in the file.
#include "ratios.hpp"
#include "storage/league_file.hpp"

namespace fairwick::bench {

// Builds a full league in memory and returns it as the text of a league file. Settings are fixed,
// while names, scores, handicaps and points come from a small generator seeded anew at each call,
// so repeated calls draw the same numbers. Adding, removing or moving a draw changes the values
// drawn after it.
std::string league_of_100() {
  using namespace league;
  static const char* const surnames[] = {
      "ANDERSON", "BAKER",     "CAMPBELL", "DOUGHERTY", "EVANS",     "FISHER",    "GALLAGHER", "HOLT",
      "IVERSON",  "JOHANSSON", "KOWALSKI", "LINDQVIST", "MORETTI",   "NOLAN",     "O'BRIEN",   "PETERSEN",
      "QUINN",    "RICHTER",   "SULLIVAN", "THORNTON",  "UNDERWOOD", "VALENTINE", "WOJCIK",    "YOUNG"};
  static const char* const names[] = {"BILL", "TOM", "JIM", "DAVE", "MIKE", "FRANK", "HAROLD", "WALT", "ED",
                                      "AL",   "RAY", "JOE", "STAN", "GUS",  "PETE",  "LOU",    "KEN",  "ART"};
  League lg;
  lg.settings.team_size = "8";
  lg.settings.team_count = "12";
  lg.settings.league_name = "RIVERBEND THURSDAY MEN'S LEAGUE";
  lg.settings.league_day = "THURSDAY";
  lg.settings.sub_coordinator = "FRANK MORETTI 555-0186";
  lg.settings.handicapper = "WALTER KING 555-0133";
  lg.settings.president = "HAROLD BECKER 555-0172";
  lg.settings.holes = 9;
  lg.settings.course_par = 36;
  lg.settings.handicap_method = 20;
  lg.set_players(max_players);
  unsigned seed = 12345;
  // Unsigned overflow wraps, which the generator relies on. The result comes from the upper bits,
  // as the low bits of such a generator repeat quickly, and lies in 0 to n - 1.
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245U + 12345U;
    return (seed >> 16) % n;
  };
  for (int p = 1; p <= max_players; ++p) {
    lg.roster.player_name[p] = std::string(surnames[next(24)]) + " " + names[next(18)];
    const int base = 38 + static_cast<int>(next(14));
    const int played = p % 7 == 0 ? 12 : score_slots;  // a few joined late: their first slots are empty
    for (int k = score_slots - played + 1; k <= score_slots; ++k)
      lg.roster.score[p][k] = std::to_string(base + static_cast<int>(next(9)) - 3);
    lg.roster.handicap[p] = std::to_string(base - 36) + "." + std::to_string(next(1000));
    // Eight to a team: player 8 gives 7 / 8 + 1 = 1, player 9 gives 2, player 96 gives 12. Those
    // after 96 get "S".
    lg.roster.team_no[p] = p > 96 ? "S" : std::to_string((p - 1) / 8 + 1);
    // Drawn in half points: 37 becomes "18.5", 36 becomes "18".
    const unsigned points = next(60);
    lg.roster.total_points[p] = std::to_string(points / 2) + (points % 2 ? ".5" : "");
  }
  for (int t = 1; t <= 12; ++t) lg.teams.team_points[t] = std::to_string(30 + next(30)) + (t % 3 ? ".5" : "");
  return format_league(lg);
}

}  // namespace fairwick::bench
