// A handicap explained: the steps come from the handicap rule itself, so the stored handicap
// and the explanation can never differ, and the rule's bytes stay those of the sort-and-sum
// computation it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "league/explain.hpp"
#include "league/handicap.hpp"
#include "storage/files.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {
namespace {

// The rule as it was written before it yielded its steps: copy, sort, sum past the empties.
std::string sorted_sum_handicap(const League& league, int p) {
  // Method 13 looks at slots 8 to 20, which are thirteen. Any other method takes all twenty here,
  // so this reference fits only leagues of method 20 or 13.
  const int first = league.settings.handicap_method == 13 ? 8 : 1;
  Slots<float, score_slots> work{};
  int empty = 0;
  for (int k = first; k <= score_slots; ++k) {
    // Each text goes through its value to single precision, so "", "S" and "0" all become 0 and
    // count as empty.
    work[k] = text::to_single(text::text_value(league.roster.score[p][k]));
    if (work[k] == 0) ++empty;
  }
  const int considered = score_slots - first + 1;
  // Without a score the stored text is the answer, as the rule leaves it alone. Going on would
  // also make the divisor 0.
  if (empty == considered) return league.roster.handicap[p].text();
  std::sort(work.begin() + first, work.end());
  // Among scores that are not negative, the zeros sort to the front and are passed over by the
  // offset. With method 20 and 8 empties the sum runs from place 9 to place 18, the ten lowest of
  // twelve, and the two highest in places 19 and 20 stay out.
  const int last = std::min(score_slots, first + empty + 9);
  float sum = 0;
  for (int k = first + empty; k <= last; ++k) sum += work[k];
  const int divisor = std::min(10, considered - empty);
  // The factor is a single widened to double, slightly below 0.96, and that difference can reach
  // the stored digits. A sum of 797 over ten scores at par 72 gives 76.512 + 0.5 - 72, stored as
  // 5.011998 and not 5.012. Writing 0.96 as a double would change such texts.
  const double v =
      (static_cast<double>(sum) * static_cast<double>(0.96f) / divisor + 0.5) - league.settings.course_par;
  return text::stored_number_text(text::to_single(v));
}

League demo_league() {
  DiskStore store(std::string(FAIRWICK_EXAMPLES) + "/demo");
  League lg;
  EXPECT_TRUE(parse_league(store.read(league_file_name).bytes, lg).complete);
  return lg;
}

// Random leagues with missing scores ("0", "", letters), odd texts and both methods.
League random_league(std::mt19937& random, float method) {
  static const char* const odd[] = {"0", "", "S", "-0", "72.5", "1E1", "-3", "150", "99X"};
  std::uniform_int_distribution<int> score(60, 120);
  std::uniform_int_distribution<int> kind(0, 9);
  // The range has to end at the last index of the nine odd texts.
  std::uniform_int_distribution<int> pick(0, 8);
  League lg;
  lg.settings.handicap_method = method;
  lg.settings.course_par = kind(random) < 5 ? 72 : 36;
  lg.set_players(max_players);
  for (int p = 1; p <= max_players; ++p) {
    // A player who draws no score at all must keep this text, so it shows whether the rule left
    // him alone.
    lg.roster.handicap[p] = "9.9";
    for (int k = 1; k <= score_slots; ++k) {
      const int roll = kind(random);
      // Of the ten rolls, 0 to 4 give a plain score, 5 to 8 a "0" and 9 one of the odd texts. So
      // many empties bring up players with fewer than ten scores as well as those with more.
      lg.roster.score[p][k] = roll < 5 ? std::to_string(score(random)) : roll < 9 ? "0" : odd[pick(random)];
    }
  }
  return lg;
}

TEST(HandicapSteps, YieldTheBytesOfTheSortedSumAndTheExplanationAgrees) {
  // The fixed seed gives the same leagues on each run with a given standard library, so a failing
  // player can be looked at again.
  std::mt19937 random(20260301);
  std::vector<League> leagues = {demo_league(), fairwick::testing::full_league()};
  for (int i = 0; i < 20; ++i) leagues.push_back(random_league(random, i % 2 == 0 ? 20 : 13));
  for (League& lg : leagues) {
    for (int p = 1; p <= lg.players(); ++p) {
      // Taken before the update: for a player without scores the expected text is the stored
      // handicap itself, and read afterwards it would agree with whatever the update had written.
      const std::string expected = sorted_sum_handicap(lg, p);
      const bool computed = handicap_steps(lg, p).computed();
      update_handicap(lg, p);
      ASSERT_EQ(lg.roster.handicap[p], expected) << lg.settings.league_name << " player " << p;
      // What the explanation gives as the result is what the rule stored.
      const std::string told = handicap_explanation(lg, p);
      // Only a computed handicap has a result line to look for. As the update has just stored it,
      // the paragraph about an older handicap in use must be missing.
      if (computed) {
        EXPECT_NE(told.find("  Handicap as LEAGDAT stores it       " + expected + "\n"), std::string::npos)
            << told;
        EXPECT_EQ(told.find("in use is"), std::string::npos) << told;
      }
    }
  }
}

// Nothing is updated here. The handicaps are compared as the file holds them, so a change to the
// rule's digits, or to the demo's scores alone, fails this test.
TEST(HandicapSteps, TheDemoLeagueHoldsTheHandicapsItsScoresGive) {
  const League lg = demo_league();
  for (int p = 1; p <= lg.players(); ++p) {
    const HandicapSteps steps = handicap_steps(lg, p);
    EXPECT_EQ(steps.text, lg.roster.handicap[p]) << lg.roster.player_name[p];
  }
}

TEST(HandicapSteps, CountTheBestTenAndSkipTheEmptySlots) {
  League lg;
  lg.set_players(1);
  lg.settings.course_par = 72;
  lg.settings.handicap_method = 20;
  const char* const scores[] = {"0",  "0",  "0",  "0",  "0",  "0",  "0",  "0",  "92", "88",
                                "95", "90", "85", "99", "87", "91", "93", "89", "86", "94"};
  // The list counts from 0 and the slots from 1, so the twelve scores land in slots 9 to 20.
  for (int k = 1; k <= score_slots; ++k) lg.roster.score[1][k] = scores[k - 1];
  const HandicapSteps steps = handicap_steps(lg, 1);
  EXPECT_EQ(steps.empty, 8);
  EXPECT_EQ(steps.divisor, 10);
  // All twelve add up to 1089, and 99 and 95 off leaves 895. Then 89.5 * 0.96 + 0.5 - 72 is 14.42.
  EXPECT_EQ(steps.sum, 895);
  EXPECT_EQ(steps.text, "14.42");
  // 99 and 95 are the two highest of twelve and are left out.
  for (int k = 1; k <= score_slots; ++k) {
    const bool counted = k >= 9 && k != 11 && k != 14;
    EXPECT_EQ(steps.counted[k], counted) << "slot " << k;
  }

  // Of equal scores at the edge of the ten, the newer counts.
  for (int k = 1; k <= score_slots; ++k) lg.roster.score[1][k] = k <= 9 ? "80" : "90";
  // Nine scores of 80 leave one place among the ten for eleven scores of 90. Slot 20 gets it and
  // slot 10, the oldest 90, does not.
  const HandicapSteps ties = handicap_steps(lg, 1);
  EXPECT_FALSE(ties.counted[10]);
  EXPECT_TRUE(ties.counted[20]);
  EXPECT_EQ(ties.sum, 9 * 80 + 90);

  lg.settings.handicap_method = 13;
  const HandicapSteps last13 = handicap_steps(lg, 1);
  EXPECT_EQ(last13.first, 8);
  EXPECT_FALSE(last13.counted[1]);
  // From slot 8 on, only slots 8 and 9 still hold 80, so eight of the 90s are needed to make ten.
  EXPECT_EQ(last13.sum, 2 * 80 + 8 * 90);

  lg.settings.handicap_method = 18;
  EXPECT_FALSE(handicap_steps(lg, 1).computed());
  // The roster has one player. Numbers on either side of the table must give steps without a
  // result instead of reading past it.
  EXPECT_FALSE(handicap_steps(lg, 0).computed());
  EXPECT_FALSE(handicap_steps(lg, max_players + 1).computed());
}

// Gives the text from the first place `start` occurs up to the end of that line, or an empty
// string if it is nowhere, so a missing line fails the comparison. The search is not tied to the
// beginning of a line, which is why callers pass the leading blanks too.
std::string line_with(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

TEST(Explanation, ShowsEachStepAndTheResultAsFileAndListingWriteIt) {
  League lg;
  parse_league(fairwick::testing::small_league_file, lg);
  // The name is looked up by its beginning and in either case, so "smi" finds SMITH JOHN.
  const std::optional<std::string> text = explain_handicap(lg, "smi");
  ASSERT_TRUE(text);
  EXPECT_EQ(line_with(*text, "SMITH JOHN"), "SMITH JOHN, player 1 of MAPLE LEAGUE");
  EXPECT_EQ(line_with(*text, "  slot  1"), "  slot  1  0       no score, skipped");
  EXPECT_EQ(line_with(*text, "  slot 11"), "  slot 11  95      not among the best 10");
  EXPECT_EQ(line_with(*text, "  slot 20"), "  slot 20  94      counted");
  EXPECT_EQ(line_with(*text, "Counted"),
            "Counted: the lowest 10 of the 12 scores in the last 20 slots (8 slots without a score skipped)");
  EXPECT_EQ(line_with(*text, "  Sum"), "  Sum of the counted scores           895");
  EXPECT_EQ(line_with(*text, "  Average"), "  Average (895 / 10)                  89.5000");
  EXPECT_EQ(line_with(*text, "  96 %"), "  96 % of the average                 85.9200");
  // The half is added before the par comes off: 85.92 + 0.5 - 72 = 14.42.
  EXPECT_EQ(line_with(*text, "  Less"), "  Less the course par 72              14.4200");
  EXPECT_EQ(line_with(*text, "  Handicap as"), "  Handicap as LEAGDAT stores it       14.42");
  EXPECT_EQ(line_with(*text, "  Handicap in"), "  Handicap in the player listing      14");
  EXPECT_EQ(text->find("in use is"), std::string::npos) << "the stored handicap is current";

  // The single-precision factor shows in the stored text.
  const std::string jones = *explain_handicap(lg, "JONES");
  EXPECT_EQ(line_with(jones, "  Handicap as"), "  Handicap as LEAGDAT stores it       5.011998");
  // Four decimals hide the factor's small error, which only the stored text with its seven digits
  // shows.
  EXPECT_EQ(line_with(jones, "  96 %"), "  96 % of the average                 76.5120");
  // A search text longer than the name matches nobody, while an empty one matches the first
  // player.
  EXPECT_FALSE(explain_handicap(lg, "SMITHSON"));
  EXPECT_TRUE(explain_handicap(lg, "") && explain_handicap(lg, "")->rfind("SMITH JOHN", 0) == 0);
}

TEST(Explanation, SaysWhenNothingIsWorkedOutOrTheStoredValueIsOld) {
  League lg;
  parse_league(fairwick::testing::small_league_file, lg);
  lg.roster.score[1][20] = "70";  // a new score, the handicap not yet updated
  const std::string newer = handicap_explanation(lg, 1);
  const HandicapSteps steps = handicap_steps(lg, 1);
  // The checks below mean something only if the new score really changes the result. With 70 in
  // place of 94 the ten lowest add up to 871, which gives about 12.12.
  ASSERT_NE(steps.text, "14.42");
  // Nothing calls the rule's new value the stored one.
  EXPECT_EQ(newer.find("stores it"), std::string::npos) << newer;
  EXPECT_EQ(line_with(newer, "  By the rule"), "  By the rule, from the scores now    " + steps.text);
  // The listing's figure is the floor of the new value, worked out here from the text the rule
  // yields.
  EXPECT_EQ(line_with(newer, "  In the player"),
            "  In the player listing once updated  " +
                text::stored_number_text(std::floor(text::to_single(text::text_value(steps.text)))));
  EXPECT_NE(newer.find("\nThe handicap in use is the one LEAGDAT stores: 14.42, 14 in the player listing,\n"
                       "worked out from earlier scores or settings. The player listing and the weekly sheet\n"
                       "use it until the handicaps are next updated (U on the add-score screen, 8 in the\n"
                       "main menu, or the roll-over after the weekly sheet); then it becomes " +
                       steps.text + ".\n"),
            std::string::npos)
      << newer;

  // Both kinds of empty slot are mixed, so neither "" nor "0" may pass for a score.
  for (int k = 1; k <= score_slots; ++k) lg.roster.score[2][k] = k % 2 == 0 ? "" : "0";
  EXPECT_NE(
      handicap_explanation(lg, 2).find("No score in the 20 slots considered: no handicap is worked out, and "
                                       "it stays as LEAGDAT holds it: 5.011998, 5 in the player listing."),
      std::string::npos);

  lg.settings.handicap_method = 13;
  // Slot 7 is empty as well, but being outside the thirteen is the reason given. Only slot 8 is
  // then left to be counted as skipped, hence the singular below.
  const std::string last13 = handicap_explanation(lg, 1);
  EXPECT_EQ(line_with(last13, "  slot  7"), "  slot  7  0       not among the last 13");
  EXPECT_NE(
      last13.find("Counted: the lowest 10 of the 12 scores in the last 13 slots (1 slot without a score "
                  "skipped)"),
      std::string::npos)
      << last13;

  // The method is neither of the two known ones, so the scores no longer matter and the stored
  // 14.42 is reported unchanged, although slot 20 still holds the newer 70.
  lg.settings.handicap_method = 18;
  const std::string none = handicap_explanation(lg, 1);
  EXPECT_NE(none.find("Handicap method 18: neither 20 nor 13"), std::string::npos) << none;
  EXPECT_NE(none.find("The handicap stays as LEAGDAT holds it: 14.42, 14 in the player listing."),
            std::string::npos);
}

}  // namespace
}  // namespace fairwick::league
