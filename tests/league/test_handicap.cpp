// The handicap rule and its single-precision arithmetic.
#include <gtest/gtest.h>

#include <initializer_list>

#include "league/handicap.hpp"

namespace fairwick::league {
namespace {

// A league with one player whose score slots are `first`, `first` + 1, ... from the list;
// every other slot holds "0".
League with_scores(int first, std::initializer_list<const char*> scores, float method = 20) {
  League lg;
  lg.set_players(1);
  lg.settings.course_par = 72;
  lg.settings.handicap_method = method;
  for (int k = 1; k <= score_slots; ++k) lg.roster.score[1][k] = "0";
  int k = first;
  // Nothing stops the slot number here, so `first` plus the length of the list may not pass 21.
  // Twelve scores from slot 9 end exactly at slot 20.
  for (const char* s : scores) lg.roster.score[1][k++] = s;
  lg.roster.handicap[1] = "9.9";
  return lg;
}

TEST(Handicap, WorkedExamples) {
  // With fewer than ten scores the divisor is their number: 90, 90 and 96 average 92, and 92 *
  // 0.96 + 0.5 - 72 is 16.82. In the last two cases the seven 60s sit in slots 1 to 7, so method
  // 13 sees only the 90.
  const struct {
    const char* name;
    League league;
    const char* handicap;
  } cases[] = {
      {"twelve scores, best ten of 20",
       with_scores(9, {"92", "88", "95", "90", "85", "99", "87", "91", "93", "89", "86", "94"}), "14.42"},
      {"the same, best ten of 13",
       with_scores(9, {"92", "88", "95", "90", "85", "99", "87", "91", "93", "89", "86", "94"}, 13), "14.42"},
      {"the single-precision factor",
       with_scores(11, {"80", "80", "80", "80", "80", "80", "80", "79", "79", "79"}), "5.011998"},
      {"fewer than ten scores", with_scores(18, {"90", "90", "96"}), "16.82"},
      {"below par", with_scores(20, {"70"}), "-4.300002"},
      {"empty texts and letters are no score", with_scores(17, {"", "S", "ABC", "80"}), "5.299998"},
      {"method 13 ignores slots 1 to 7", with_scores(1, {"60", "60", "60", "60", "60", "60", "60", "90"}, 13),
       "14.9"},
      {"method 20 takes them", with_scores(1, {"60", "60", "60", "60", "60", "60", "60", "90"}), "-10.3"},
  };
  // Each case is copied because the update writes into its league and the table is const.
  for (auto c : cases) {
    update_handicap(c.league, 1);
    EXPECT_EQ(c.league.roster.handicap[1], c.handicap) << c.name;
  }
}

TEST(Handicap, NoScoreKeepsTheHandicapAndOtherMethodsChangeNothing) {
  League none = with_scores(1, {});
  update_handicap(none, 1);
  EXPECT_EQ(none.roster.handicap[1], "9.9");

  // Scores only in slots 1 to 7 are none for method 13.
  League early = with_scores(1, {"90"}, 13);
  update_handicap(early, 1);
  EXPECT_EQ(early.roster.handicap[1], "9.9");

  // The player has a usable score, so only the method can be what keeps the handicap.
  League other = with_scores(20, {"90"}, 18);
  update_handicap(other, 1);
  EXPECT_EQ(other.roster.handicap[1], "9.9");
}

// Rounding goes down and not towards zero, which shows only below zero: -1.3 becomes -2, where
// cutting off the fraction would give -1.
TEST(Handicap, PlayingHandicapRoundsDown) {
  EXPECT_EQ(playing_handicap("14.42"), 14);
  EXPECT_EQ(playing_handicap("5.011998"), 5);
  EXPECT_EQ(playing_handicap("-1.3"), -2);
  EXPECT_EQ(playing_handicap(""), 0);
}

}  // namespace
}  // namespace fairwick::league
