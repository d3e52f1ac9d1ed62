#include "league/schedule.hpp"

#include <algorithm>
#include <cstdio>

namespace fairwick::league {

namespace {

// An even number of teams by the circle method: team 1 stays in place, the others turn one
// place a week around the circle.
void even_week(ScheduleWeek& week, int teams, int r) {
  const int turning = teams - 1;
  std::vector<int> circle(teams);
  circle[0] = 1;
  for (int i = 1; i < teams; ++i) circle[i] = 2 + ((i - 1 + r) % turning);
  for (int i = 0; i < teams / 2; ++i) {
    Match m{circle[i], circle[teams - 1 - i]};
    // The fixed team alternates home and away; the others by their place on the circle.
    if (i == 0 ? r % 2 == 1 : i % 2 == 1) std::swap(m.home, m.away);
    week.matches.push_back(m);
  }
}

// An odd number of teams: in week r the teams (counted from 0) whose numbers add up to r,
// around the circle of the team count, meet, and the one that would meet itself has the bye.
// Of a pair, the team that the other is an even number of places past is at home: each team's
// distance to its opponent grows by one a week, so it is at home and away by turns, and in a
// round as often one as the other.
void odd_week(ScheduleWeek& week, int teams, int r) {
  for (int i = 0; i < teams; ++i) {
    const int j = ((r - i) % teams + teams) % teams;
    if (j == i) {
      week.bye = i + 1;
    } else if (i < j) {
      const bool i_at_home = (j - i) % 2 == 0;
      week.matches.push_back(i_at_home ? Match{i + 1, j + 1} : Match{j + 1, i + 1});
    }
  }
}

}  // namespace

int round_weeks(int teams) { return teams % 2 == 0 ? teams - 1 : teams; }

std::vector<ScheduleWeek> round_robin(int teams, int weeks) {
  std::vector<ScheduleWeek> schedule;
  if (teams < schedule_min_teams || teams > schedule_max_teams || weeks < 1 || weeks > schedule_max_weeks) {
    return schedule;
  }
  const int rounds = round_weeks(teams);
  for (int w = 0; w < weeks; ++w) {
    const int r = w % rounds;
    const bool swapped = (w / rounds) % 2 == 1;
    ScheduleWeek week;
    if (teams % 2 == 1) {
      odd_week(week, teams, r);
    } else {
      even_week(week, teams, r);
    }
    if (swapped) {
      for (Match& m : week.matches) std::swap(m.home, m.away);
    }
    std::sort(week.matches.begin(), week.matches.end(), [](const Match& a, const Match& b) {
      return std::min(a.home, a.away) < std::min(b.home, b.away);
    });
    schedule.push_back(week);
  }
  return schedule;
}

std::string schedule_text(const std::vector<ScheduleWeek>& schedule, int teams, std::string_view heading) {
  std::string out;
  if (!heading.empty()) out.append(heading).append("\n");
  out += "ROUND-ROBIN SCHEDULE FOR " + std::to_string(teams) + " TEAMS, " + std::to_string(schedule.size()) +
         (schedule.size() == 1 ? " WEEK" : " WEEKS") + " (HOME TEAM FIRST)\n";
  char line[80];
  for (std::size_t w = 0; w < schedule.size(); ++w) {
    out += "\nWEEK " + std::to_string(w + 1) + "\n";
    for (const Match& m : schedule[w].matches) {
      std::snprintf(line, sizeof line, "   TEAM %2d  VS  TEAM %2d\n", m.home, m.away);
      out += line;
    }
    if (schedule[w].bye != 0) {
      std::snprintf(line, sizeof line, "   TEAM %2d  HAS A BYE\n", schedule[w].bye);
      out += line;
    }
  }
  return out;
}

}  // namespace fairwick::league
