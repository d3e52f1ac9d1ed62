#include "league/schedule.hpp"

#include <algorithm>
#include <cstdio>

namespace fairwick::league {

int round_weeks(int teams) { return teams % 2 == 0 ? teams - 1 : teams; }

std::vector<ScheduleWeek> round_robin(int teams, int weeks) {
  std::vector<ScheduleWeek> schedule;
  if (teams < schedule_min_teams || teams > schedule_max_teams || weeks < 1 || weeks > schedule_max_weeks) {
    return schedule;
  }
  // An odd number of teams gets a ghost team: whoever meets it has the bye.
  const int slots = teams + teams % 2;
  const int ghost = teams % 2 == 1 ? slots : 0;
  const int rounds = slots - 1;
  for (int w = 0; w < weeks; ++w) {
    const int r = w % rounds;
    const bool swapped = (w / rounds) % 2 == 1;
    // Team 1 stays in place; the others turn one place a week around the circle.
    std::vector<int> circle(slots);
    circle[0] = 1;
    for (int i = 1; i < slots; ++i) circle[i] = 2 + ((i - 1 + r) % rounds);
    ScheduleWeek week;
    for (int i = 0; i < slots / 2; ++i) {
      Match m{circle[i], circle[slots - 1 - i]};
      // The fixed team alternates home and away; the others by their place on the circle.
      if (i == 0 ? r % 2 == 1 : i % 2 == 1) std::swap(m.home, m.away);
      if (swapped) std::swap(m.home, m.away);
      if (m.home == ghost || m.away == ghost) {
        week.bye = m.home == ghost ? m.away : m.home;
      } else {
        week.matches.push_back(m);
      }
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
