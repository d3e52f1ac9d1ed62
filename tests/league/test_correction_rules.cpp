// Corrections without a screen: each kind of entry, its checks, its stored form.
#include <gtest/gtest.h>

#include "league/correction_rules.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

struct CorrectionRules : ::testing::Test {
  League lg;
  // SMITH JOHN (1): twelve scores in slots 9 to 20, handicap 14.42, team 1, 12 points;
  // JONES AL (2): a substitute. Two teams, par 72, best 10 of 20.
  void SetUp() override { parse_league(testing::small_league_file, lg); }
};

TEST_F(CorrectionRules, EachKindIsCheckedAndStoredAsItsScreensStoreIt) {
  const struct {
    Entry entry;
    const char* typed;
    const char* stored;  // entry_text afterwards; nullptr when refused
    const char* refusal;
  } cases[] = {
      {{EntryKind::score, 1, 20}, "44", "44", ""},
      {{EntryKind::score, 1, 20}, " 0 ", "0", ""},  // no score
      {{EntryKind::score, 1, 3}, "8 5", "85", ""},  // blanks inside a number, as typed lines read it
      {{EntryKind::score, 1, 20}, "4X", nullptr, "A SCORE IS A NUMBER, 0 FOR NO SCORE"},
      {{EntryKind::score, 1, 20}, "-4", nullptr, "A SCORE IS A NUMBER, 0 FOR NO SCORE"},
      {{EntryKind::score, 1, 20}, "1E39", nullptr, "THE NUMBER IS TOO LARGE"},
      {{EntryKind::points_to_date, 1}, "12.5", "12.5", ""},
      {{EntryKind::points_to_date, 1}, "-3", "-3", ""},
      {{EntryKind::points_to_date, 1}, "TEN", nullptr, "THE POINTS MUST BE A NUMBER"},
      {{EntryKind::week_points, 2}, "3.5", "3.5", ""},
      {{EntryKind::week_points, 2}, "3,5", nullptr, "THE POINTS MUST BE A NUMBER"},
      {{EntryKind::team, 2}, "2", "2", ""},
      {{EntryKind::team, 2}, "02", "2", ""},  // the form that the listings match
      {{EntryKind::team, 1}, "s", "S", ""},
      {{EntryKind::team, 1}, "3", nullptr, "A TEAM IS S OR A WHOLE NUMBER FROM 1 TO 2"},
      {{EntryKind::team, 1}, "1.5", nullptr, "A TEAM IS S OR A WHOLE NUMBER FROM 1 TO 2"},
      {{EntryKind::team, 1}, "X", nullptr, "A TEAM IS S OR A WHOLE NUMBER FROM 1 TO 2"},
      {{EntryKind::team_points, 1}, "27", " 27", ""},  // with its sign blank, as "U" stores it
      {{EntryKind::team_points, 2}, "-1.5", "-1.5", ""},
      {{EntryKind::team_points, 2}, "", " 0", ""},
      {{EntryKind::team_points, 2}, "A", nullptr, "THE POINTS MUST BE A NUMBER"},
      // Outside the tables nothing is touched.
      {{EntryKind::score, 3, 20}, "44", nullptr, "THERE IS NOTHING TO CORRECT HERE"},
      {{EntryKind::score, 1, 21}, "44", nullptr, "THERE IS NOTHING TO CORRECT HERE"},
      {{EntryKind::team_points, 13}, "4", nullptr, "THERE IS NOTHING TO CORRECT HERE"},
  };
  for (const auto& c : cases) {
    League l = lg;
    const std::string before = entry_text(l, c.entry);
    const Correction done = correct_entry(l, c.entry, c.typed);
    EXPECT_EQ(done.accepted, c.stored != nullptr) << c.typed;
    EXPECT_EQ(done.refusal, c.refusal) << c.typed;
    EXPECT_EQ(entry_text(l, c.entry), c.stored ? c.stored : before) << c.typed;
    if (!done.accepted) {
      EXPECT_EQ(l.roster.score, lg.roster.score) << c.typed;
      EXPECT_EQ(l.teams.team_points, lg.teams.team_points) << c.typed;
    }
  }
}

TEST_F(CorrectionRules, AScoreRecomputesTheHandicapByTheLeaguesRule) {
  // The mistyped newest score 4 in place of 94: the handicap follows the corrected score.
  lg.roster.score[1][20] = "4";
  Correction done = correct_entry(lg, {EntryKind::score, 1, 20}, "94");
  EXPECT_TRUE(done.handicap_recomputed);
  EXPECT_EQ(lg.roster.handicap[1], "14.42");

  // Best 10 of 13 ignores slots 1 to 7, so correcting one of them leaves the value alone.
  lg.settings.handicap_method = 13;
  lg.roster.handicap[1] = "1";
  done = correct_entry(lg, {EntryKind::score, 1, 1}, "60");
  EXPECT_TRUE(done.handicap_recomputed);
  EXPECT_EQ(lg.roster.handicap[1], "14.42");

  // Points and teams leave the handicap as it is.
  lg.roster.handicap[1] = "1";
  done = correct_entry(lg, {EntryKind::points_to_date, 1}, "5");
  EXPECT_FALSE(done.handicap_recomputed);
  EXPECT_EQ(lg.roster.handicap[1], "1");
}

TEST_F(CorrectionRules, ATeamOfTheLeague) {
  EXPECT_EQ(league_team(lg.settings, "2").team, 2);
  EXPECT_EQ(league_team(lg.settings, " 1 ").team, 1);
  for (const char* typed : {"0", "3", "", "S", "1.5", "2X"}) {
    const TeamChoice c = league_team(lg.settings, typed);
    EXPECT_EQ(c.team, 0) << typed;
    EXPECT_EQ(c.refusal, "A TEAM NUMBER IS A WHOLE NUMBER FROM 1 TO 2") << typed;
  }
  // A number of teams that the tables cannot hold names no team; a player can still be a
  // substitute.
  lg.settings.team_count = "13";
  EXPECT_EQ(league_team(lg.settings, "1").refusal, "THE NUMBER OF TEAMS MUST BE A WHOLE NUMBER FROM 1 TO 12");
  EXPECT_EQ(correct_entry(lg, {EntryKind::team, 1}, "1").refusal,
            "THE NUMBER OF TEAMS MUST BE A WHOLE NUMBER FROM 1 TO 12");
  EXPECT_TRUE(correct_entry(lg, {EntryKind::team, 1}, "S").accepted);
}

}  // namespace
}  // namespace fairwick::league
