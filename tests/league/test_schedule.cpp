// The round-robin schedule: every pair of teams once a round, no team twice in a week, the
// byes spread evenly, home and away swapped in the repeated rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "league/schedule.hpp"

namespace fairwick::league {
namespace {

// The plan is checked week by week first, then round by round over the two full rounds.
TEST(Schedule, EveryPairOnceARoundForTwoToTwelveTeams) {
  for (int n = schedule_min_teams; n <= schedule_max_teams; ++n) {
    SCOPED_TRACE(::testing::Message() << n << " teams");
    const int rounds = round_weeks(n);
    // With an odd number of teams one sits out each week, so a round takes n weeks instead of n -
    // 1.
    EXPECT_EQ(rounds, n % 2 == 0 ? n - 1 : n);
    // For 12 teams this is 22 + 5 + 1 = 28 weeks. The last part tests a plan that stops within a
    // round.
    const int weeks = 2 * rounds + rounds / 2 + 1;  // two rounds and part of a third
    const auto plan = round_robin(n, weeks);
    ASSERT_EQ(static_cast<int>(plan.size()), weeks);
    std::map<int, int> byes;
    for (int w = 0; w < weeks; ++w) {
      std::set<int> playing;
      for (const Match& m : plan[w].matches) {
        EXPECT_TRUE(m.home >= 1 && m.home <= n && m.away >= 1 && m.away <= n && m.home != m.away);
        EXPECT_TRUE(playing.insert(m.home).second) << "team " << m.home << " twice in week " << w + 1;
        EXPECT_TRUE(playing.insert(m.away).second) << "team " << m.away << " twice in week " << w + 1;
      }
      if (n % 2 == 1) {
        // The division rounds down: 7 teams make 3 matches and leave one team for the bye.
        EXPECT_EQ(plan[w].matches.size(), static_cast<std::size_t>(n / 2));
        EXPECT_TRUE(plan[w].bye >= 1 && plan[w].bye <= n && playing.count(plan[w].bye) == 0);
        ++byes[plan[w].bye];
      } else {
        EXPECT_EQ(plan[w].bye, 0);
        EXPECT_EQ(static_cast<int>(playing.size()), n);
      }
    }
    // Each full round holds every pair exactly once; the second one with home and away swapped.
    for (int r = 0; r < 2; ++r) {
      std::set<std::pair<int, int>> pairs;
      for (int w = r * rounds; w < (r + 1) * rounds; ++w) {
        for (const Match& m : plan[w].matches) {
          // The lower number goes first, so 2 against 5 and 5 against 2 are the same pair and a
          // repeat is caught whoever is at home.
          EXPECT_TRUE(pairs.insert({std::min(m.home, m.away), std::max(m.home, m.away)}).second);
          // The pointer difference is the match's place in its week, which works only because `m`
          // is a reference into the vector. The same place in the same week of the first round
          // must hold the same two teams.
          const Match& first = plan[w - r * rounds].matches[&m - plan[w].matches.data()];
          if (r == 1) {
            EXPECT_TRUE(m.home == first.away && m.away == first.home);
          }
        }
      }
      EXPECT_EQ(static_cast<int>(pairs.size()), n * (n - 1) / 2);
    }
    if (n % 2 == 1) {
      EXPECT_EQ(static_cast<int>(byes.size()), n) << "every team has its byes";
      // The counts must be compared explicitly, as the map's own elements would be ordered by team
      // number.
      const auto [low, high] = std::minmax_element(
          byes.begin(), byes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
      // This covers the unfinished third round too: 5 teams over 13 weeks have 2 or 3 byes each.
      EXPECT_LE(high->second - low->second, 1);
    }
  }
}

// In every round, also a repeated one, the home and the away games of each team differ by one at
// most.
TEST(Schedule, HomeAndAwayGamesOfARoundDifferByOneAtMost) {
  for (int n = schedule_min_teams; n <= schedule_max_teams; ++n) {
    const int rounds = round_weeks(n);
    const auto plan = round_robin(n, 3 * rounds);
    for (int r = 0; r < 3; ++r) {
      // Both counts start afresh in each round, so one round cannot make up for another. A team
      // missing from a map reads as 0 below.
      std::map<int, int> home;
      std::map<int, int> away;
      for (int w = r * rounds; w < (r + 1) * rounds; ++w) {
        for (const Match& m : plan[w].matches) {
          ++home[m.home];
          ++away[m.away];
        }
      }
      for (int t = 1; t <= n; ++t) {
        // A team plays n - 1 games a round. For an odd n that number is even, so the limit of one
        // really demands as many home games as away games.
        EXPECT_LE(std::abs(home[t] - away[t]), 1)
            << n << " teams, round " << r + 1 << ": team " << t << " plays " << home[t] << " at home, "
            << away[t] << " away";
      }
    }
  }
}

TEST(Schedule, NumbersOutOfRangeGiveNoSchedule) {
  EXPECT_TRUE(round_robin(1, 5).empty());
  EXPECT_TRUE(round_robin(13, 5).empty());
  EXPECT_TRUE(round_robin(8, 0).empty());
  EXPECT_TRUE(round_robin(8, schedule_max_weeks + 1).empty());
  // Two teams need one week for a round, so three weeks are three rounds of the same match and a
  // valid request.
  EXPECT_EQ(round_robin(2, 3).size(), 3U);
}

TEST(Schedule, PlainTextWithinEightyColumns) {
  const std::string text = schedule_text(round_robin(3, 3), 3, "MAPLE LEAGUE, TUESDAY");
  EXPECT_EQ(text,
            "MAPLE LEAGUE, TUESDAY\n"
            "ROUND-ROBIN SCHEDULE FOR 3 TEAMS, 3 WEEKS (HOME TEAM FIRST)\n"
            "\n"
            "WEEK 1\n"
            "   TEAM  3  VS  TEAM  2\n"
            "   TEAM  1  HAS A BYE\n"
            "\n"
            "WEEK 2\n"
            "   TEAM  2  VS  TEAM  1\n"
            "   TEAM  3  HAS A BYE\n"
            "\n"
            "WEEK 3\n"
            "   TEAM  1  VS  TEAM  3\n"
            "   TEAM  2  HAS A BYE\n");
  // Twelve teams make the widest numbers, and 22 weeks are two full rounds.
  std::istringstream lines(schedule_text(round_robin(12, 22), 12, ""));
  int weeks = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80U) << line;
    // The comparison adds 1 for a line that begins with the word, so the sum is the number of week
    // headings.
    weeks += line.rfind("WEEK ", 0) == 0;
  }
  EXPECT_EQ(weeks, 22);
}

}  // namespace
}  // namespace fairwick::league
