// The week's rules without a screen: member order, marks, sheet columns, pairs, page breaks
// and the first-letter order of the closing lists.
#include <gtest/gtest.h>

#include "league/sheet_work.hpp"
#include "league/weekly_rules.hpp"
#include "weekly/week_fixture.hpp"

namespace fairwick::league {
namespace {

// Checks league rules on data built in memory, without any screen, by comparing return values with
// worked results. The helper numbers its players from 1 in list order and sets the player count
// last, so the expected vectors hold player numbers. The test of marks on paper starts from the
// shared week league and changes its slots step by step, so its later expectations rest on the
// earlier assignments.
League league_with(std::initializer_list<std::pair<const char*, const char*>> players) {
  League lg;
  int p = 0;
  for (const auto& [team, handicap] : players) {
    ++p;
    lg.roster.player_name[p] = "P" + std::to_string(p);
    lg.roster.team_no[p] = team;
    lg.roster.handicap[p] = handicap;
  }
  lg.set_players(p);
  return lg;
}

TEST(TeamMembers, FirstMembersInRosterOrderThenByHandicapTiesKeepingRosterOrder) {
  const League lg = league_with({{"1", "9"}, {"2", "1"}, {"1", "3.5"}, {"1", "9"}, {"1", "-2"}, {"1", "0"}});
  // The size cuts before the sort: players 1, 3, 4 and 5 are taken, then ordered -2, 3.5, 9, 9.
  // Sorting first would let player 6, with handicap 0, push out player 4.
  EXPECT_EQ(team_members(lg, "1", 4), (std::vector<int>{5, 3, 1, 4}));  // player 6 is beyond the size
  EXPECT_EQ(team_members(lg, "1", 10).size(), 5u);                      // short
  EXPECT_TRUE(team_members(lg, "01", 2).empty());                       // compared as text
  EXPECT_TRUE(team_members(lg, "1", 0).empty());
}

TEST(Marks, TheListingTakesTheFirstSlotThatNamesTheMember) {
  WeeklyEntries w;
  w.sub_for[2] = 4;
  w.did_not_play[2] = 4;
  w.did_not_play[1] = 5;
  w.sub_for[3] = 5;
  w.no_sub_available[4] = 6;
  w.did_not_play[7] = 6;
  // Player 4 stands twice in slot 2, where the substitution wins; for player 5 the absence in slot
  // 1 precedes the substitution in slot 3.
  EXPECT_EQ(listing_mark(w, 4).word, "SUB");
  EXPECT_EQ(listing_mark(w, 4).sub_slot, 2);
  EXPECT_EQ(listing_mark(w, 5).word, "DNP");
  EXPECT_EQ(listing_mark(w, 6).word, "NSA");
  EXPECT_EQ(listing_mark(w, 7).word, "");
}

TEST(Marks, OnPaperALaterSlotOverrides) {
  League lg = fairwick::testing::week_league();
  auto& w = lg.weekly;
  w.sub_player[2] = 9;  // IRWIN SUB, 4 points
  w.sub_for[2] = 1;
  w.did_not_play[1] = 2;
  w.no_sub_available[4] = 2;
  w.no_sub_available[1] = 3;
  w.did_not_play[4] = 3;
  w.sub_player[10] = 10;
  w.sub_for[10] = 5;
  const struct {
    int p;
    float points;
    const char* mark;
  } rows[] = {{1, 4, "SUB 2"}, {2, 1.5, "NSA"}, {3, 0, "DNP"}, {4, 3, "88"}, {5, 3.5, "SUB 10"}, {0, 0, ""}};
  // Player 1 gets substitute 9's 4 points instead of his own 2. Player 2 keeps his 1.5, and slot 4
  // turns his DNP into NSA. Player 4 is in no slot, so his newest score, 88, is the mark.
  for (const auto& r : rows) {
    const SheetRow row = sheet_row(lg, r.p);
    EXPECT_EQ(row.points, r.points) << r.p;
    EXPECT_EQ(row.mark, r.mark) << r.p;
  }
  w.did_not_play[5] = 1;  // replaced and absent: the substitute's points, marked DNP
  EXPECT_EQ(sheet_row(lg, 1).mark, "DNP");
  EXPECT_EQ(sheet_row(lg, 1).points, 4);
}

TEST(SheetColumns, HandicapsEndInTheSameColumnAndTheNameIsCentred) {
  // A second digit moves the start one column left; a minus sign does not, and 100 gets no further
  // step.
  for (const auto& [h, left, right] :
       {std::tuple{7.f, 4, 45}, {12.f, 3, 44}, {-3.f, 4, 45}, {0.f, 4, 45}, {-12.f, 3, 44}, {100.f, 3, 44}}) {
    EXPECT_EQ(handicap_column(h, false), left) << h;
    EXPECT_EQ(handicap_column(h, true), right) << h;
  }
  // The results fit 36.5 less half the length, with halves going to the even column. 75 characters
  // would give -1, which is held at column 1.
  EXPECT_EQ(heading_column("OAK LEAGUE"), 32);    // 31.5
  EXPECT_EQ(heading_column("MAPLE LEAGUE"), 30);  // 30.5
  EXPECT_EQ(heading_column("PINE LEAGUE"), 31);
  EXPECT_EQ(heading_column(std::string(75, 'X')), 1);
}

TEST(Pairs, PairsAWeekByTheTeamCountAsTyped) {
  // The count is matched as text, so "06" falls to the default of 2 although whole_team_count
  // reads it as 6.
  for (const auto& [text, pairs] : {std::pair{"6", 3},
                                    {"8", 4},
                                    {"10", 5},
                                    {"12", 6},
                                    {"4", 2},
                                    {"7", 2},
                                    {"06", 2},
                                    {"2", 2},
                                    {"", 2}}) {
    EXPECT_EQ(pairs_per_week(text), pairs) << text;
  }
  EXPECT_EQ(whole_team_count("12"), 12);
  EXPECT_EQ(whole_team_count("06"), 6);
  for (const char* bad : {"13", "0", "", "2.5", "S"}) EXPECT_FALSE(whole_team_count(bad)) << bad;
}

TEST(Pairs, PageBreaksByTeamsAndSize) {
  auto settings = [](const char* teams, const char* size) {
    LeagueSettings s;
    s.team_count = teams;
    s.team_size = size;
    return s;
  };
  // Teams, size and pair must all fit: the next two cases each change one input and lose the
  // break.
  EXPECT_TRUE(pair_page_break(settings("10", "5"), 3));
  EXPECT_FALSE(pair_page_break(settings("10", "5"), 4));
  EXPECT_FALSE(pair_page_break(settings("10", "4"), 3));
  EXPECT_TRUE(pair_page_break(settings("12", "4"), 4));
  EXPECT_FALSE(pair_page_break(settings("12", "3"), 4));
  EXPECT_FALSE(end_of_pairs_page_break(settings("12", "8")));
  const struct {
    const char* teams;
    const char* size;
    bool breaks;
  } ends[] = {{"6", "6", true},  {"06", "8", true}, {"6", "5", false},  {"8", "4", true}, {"8", "5", true},
              {"8", "6", false}, {"10", "4", true}, {"10", "5", false}, {"4", "4", false}};
  // Larger teams do not simply mean a break: eight teams break at sizes 4 and 5 but not at 6.
  for (const auto& e : ends)
    EXPECT_EQ(end_of_pairs_page_break(settings(e.teams, e.size)), e.breaks) << e.teams;
}

TEST(NameOrder, FirstLettersOnlyAndSlotOrderWithin) {
  League lg;
  const char* names[] = {"BAKER", "ADAMS", "", "BROWN", "ALLEN", "zed"};
  int p = 0;
  for (const char* n : names) lg.roster.player_name[++p] = n;
  lg.set_players(p);
  EXPECT_EQ(name_order(lg), (std::vector<int>{2, 5, 1, 4, 6, 3}));  // an empty name comes last
  EXPECT_TRUE(is_substitute("S"));
  EXPECT_TRUE(is_substitute("s"));
  EXPECT_FALSE(is_substitute("1"));
  EXPECT_FALSE(is_substitute("SS"));
}

// After a deletion the line-ups follow the roster: the deleted player is gone, the last one
// stands under his new number.
TEST(SheetWork, LineupsFollowADeletedPlayer) {
  league::SheetWork sheet;
  sheet.team_lineup[1] = {0, 3, 10, 5};
  sheet.team_lineup[12][10] = 10;
  sheet.pair_first_lineup = {0, 10, 3};
  sheet.pair_second_lineup = {0, 4, 10};
  // Player 3 goes and 10 becomes 3, so {3, 10, 5} turns into {0, 3, 5} with the gap left open.
  // Renumbering before clearing would wipe out the moved player too.
  sheet.renumber_after_delete(3, 10);
  EXPECT_EQ(sheet.team_lineup[1][1], 0);
  EXPECT_EQ(sheet.team_lineup[1][2], 3);
  EXPECT_EQ(sheet.team_lineup[1][3], 5);
  EXPECT_EQ(sheet.team_lineup[12][10], 3);
  EXPECT_EQ(sheet.pair_first_lineup[1], 3);
  EXPECT_EQ(sheet.pair_first_lineup[2], 0);
  EXPECT_EQ(sheet.pair_second_lineup[1], 4);
  EXPECT_EQ(sheet.pair_second_lineup[2], 3);
}

}  // namespace
}  // namespace fairwick::league
