// A round-robin schedule for the teams by the circle method: every pair of teams meets once
// in each round of weeks, with a bye for one team a week when their number is odd.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fairwick::league {

inline constexpr int schedule_min_teams = 2;
inline constexpr int schedule_max_teams = 12;
inline constexpr int schedule_max_weeks = 520;

struct Match {
  int home = 0;
  int away = 0;
};

struct ScheduleWeek {
  std::vector<Match> matches;
  int bye = 0;  // the team without a match this week; 0 when every team plays
};

// The weeks of one round: N - 1 for an even N, N for an odd one.
int round_weeks(int teams);

// `weeks` weeks for `teams` teams (2 to 12): the rounds repeated, home and away swapped in
// every second round. Empty for a number out of range.
std::vector<ScheduleWeek> round_robin(int teams, int weeks);

// The schedule as plain text under a heading, each week under "WEEK n", within 80 columns.
std::string schedule_text(const std::vector<ScheduleWeek>& schedule, int teams, std::string_view heading);

}  // namespace fairwick::league
