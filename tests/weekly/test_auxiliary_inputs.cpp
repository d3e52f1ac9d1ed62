// Main menu "6": the five lists with their prompts and echo lines, the substitute's points
// reaching the player he replaced, and the lookup's not-found screen.
#include <gtest/gtest.h>

#include "support/expect_rows.hpp"
#include "support/harness.hpp"
#include "weekly/week_fixture.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {
namespace {

using app::Step;
using fairwick::testing::TestApp;

// The player numbers checked below are places in the roster of week_league(): 6 is FOX AL, 7 GRANT
// LEE, 8 HILL MAX and 9 IRWIN SUB.
struct AuxiliaryTest : ::testing::Test {
  TestApp t;
  void SetUp() override { t.league = fairwick::testing::week_league(); }
  // Calls the step without the chain and folds both ways out into one result: the step returned,
  // or the one a thrown Leave carries. ScriptEnded is not caught here, so a script used with it
  // must reach an exit.
  Step run_step() {
    try {
      return auxiliary_inputs(t.app);
    } catch (const app::Leave& leave) {
      return leave.next;
    }
  }
};

TEST_F(AuxiliaryTest, TheSubstituteRowsAndTheNextList) {
  // The last Enter answers the prompt for substitute 2 and ends that list. The script then runs
  // dry at the next list's first prompt, which is why the run gives true.
  t.keys.type("irw\rhill\r\r");
  EXPECT_TRUE(t.run_from(Step::auxiliary_inputs));
  expect_rows(t, 1,
              {
                  "           TO END ENTRIES IN THE FOLLOWING FOUR CATAGORIES",
                  "",
                  "",
                  "                              PRESS ENTER",
                  "",
                  "",
                  "  ENTER THE NAME OF SUBSTITUTE # 1",
                  "? irw",
                  "   HDCP  11     IRWIN SUB    SCORE  92",
                  "",
                  "  SUBSTITUTING FOR WHO? ? hill",
                  "",
                  "              HILL MAX",
                  "",
                  "  ENTER THE NAME OF SUBSTITUTE # 2",
                  "?",
                  "",
                  "  ENTER PLAYER  THAT DID NOT PLAY?",
              });
  // Offset 29 is column 30. The 13 cyan cells are two more than the 11 letters of PRESS ENTER.
  EXPECT_EQ(t.bg(4).substr(29, 13), std::string(13, '3'));
  EXPECT_EQ(t.league.weekly.sub_player[1], 9);
  EXPECT_EQ(t.league.weekly.sub_for[1], 8);
  EXPECT_EQ(t.league.roster.week_points[8], 4);  // the substitute's points
  EXPECT_EQ(t.league.roster.week_points[9], 4);
}

TEST_F(AuxiliaryTest, TheOtherListsEchoTheirPlayers) {
  // The first Enter skips the substitutes, each doubled Enter ends a list after one player, and
  // the low-net list is left waiting for its second name.
  t.keys.type("\rgrant\r\rdav\r\rfox\r\rgrant\r");
  EXPECT_TRUE(t.run_from(Step::auxiliary_inputs));
  const std::vector<std::string> rows = {"  ENTER PLAYER  THAT DID NOT PLAY? grant",
                                         "",
                                         "  GRANT LEEDID NOT PLAY",
                                         "  ENTER PLAYER  THAT DID NOT PLAY?",
                                         "",
                                         "",
                                         "  ENTER PLAYER FOR WHICH NO SUB WAS AVAILABLE? dav",
                                         "",
                                         "  DAVIS BOBNO SUB AVAILABLE",
                                         "  ENTER PLAYER FOR WHICH NO SUB WAS AVAILABLE?",
                                         "",
                                         "",
                                         "  ENTER THE NAME OF THE LOW GROSS PLAYER ? fox",
                                         "",
                                         "   HDCP  3     FOX AL    SCORE  84",
                                         "  ENTER THE NAME OF THE LOW GROSS PLAYER ?",
                                         "",
                                         "",
                                         "  ENTER THE NAME OF THE LOW NET PLAYER ? grant",
                                         "",
                                         "   HDCP  15     GRANT LEE    SCORE   82"};
  // If the first row is not found, top stops at 24 and the assertion below ends the test before
  // any row is compared. The 21 expected rows must fill screen rows 3 to 23.
  int top = 1;  // the screen has scrolled
  while (top < 24 && t.row(top) != rows[0]) ++top;
  ASSERT_EQ(top + 20, 23);
  EXPECT_EQ(t.row(24), "  ENTER THE NAME OF THE LOW NET PLAYER ?");
  for (int r = top; r <= 23; ++r) EXPECT_EQ(t.row(r), rows[r - top]) << r;
  const auto& w = t.league.weekly;
  EXPECT_EQ(w.did_not_play[1], 7);
  EXPECT_EQ(w.no_sub_available[1], 4);
  EXPECT_EQ(w.low_gross[1], 6);
  EXPECT_EQ(w.low_net[1], 7);
}

TEST_F(AuxiliaryTest, EachListIsClearedWhenItBegins) {
  auto& w = t.league.weekly;
  // Every slot starts with a leftover 3, so a list that is not cleared shows up. The check below
  // walks whole lists, slot 0 included.
  for (auto* list :
       {&w.sub_player, &w.sub_for, &w.did_not_play, &w.no_sub_available, &w.low_gross, &w.low_net}) {
    list->fill(3);
  }
  // Three Enters pass the first three lists, fox goes into low gross, and the last two Enters end
  // low gross and low net.
  t.keys.type("\r\r\rfox\r\r\r");
  EXPECT_EQ(run_step(), Step::main_menu);  // an empty low-net answer
  for (const auto* list : {&w.sub_player, &w.sub_for, &w.did_not_play, &w.no_sub_available, &w.low_net}) {
    for (const int slot : *list) EXPECT_EQ(slot, 0);
  }
  EXPECT_EQ(w.low_gross[1], 6);
  EXPECT_EQ(w.low_gross[2], 0);
  EXPECT_EQ(w.low_gross[3], 0);
}

TEST_F(AuxiliaryTest, FourLowNetPlayersLeadIntoThePrintRoutine) {
  // Four Enters pass the other lists. The fourth low-net name fills the list, so the step goes on
  // without a closing Enter, and to the print routine instead of the main menu.
  t.keys.type("\r\r\r\rgrant\rbaker\radams\revans\r");
  EXPECT_EQ(run_step(), Step::print_routine);
  EXPECT_EQ(t.league.weekly.low_net[4], 5);
}

TEST_F(AuxiliaryTest, TenSubstitutesFillTheList) {
  // The same pair is accepted ten times. No empty answer follows the tenth, so the next list's
  // prompt shows that a full list ends by itself.
  for (int s = 0; s < 10; ++s) t.keys.type("irw\rhill\r");
  EXPECT_TRUE(t.run_from(Step::auxiliary_inputs));
  EXPECT_EQ(t.league.weekly.sub_player[10], 9);
  expect_rows(t, 22,
              {
                  "              HILL MAX",
                  "",
                  "  ENTER PLAYER  THAT DID NOT PLAY?",
              });
}

TEST_F(AuxiliaryTest, AnEmptyAnswerForWhomIsAskedAgain) {
  // After irw, two bare Enters answer the question for whom and are both turned down; clark is
  // then taken, and the last Enter ends the list.
  t.keys.type("irw\r\r\rclark\r\r");
  EXPECT_TRUE(t.run_from(Step::auxiliary_inputs));
  EXPECT_EQ(t.league.weekly.sub_for[1], 3);
  EXPECT_EQ(t.league.roster.week_points[1], 2);  // player 1 keeps his own points
  EXPECT_EQ(t.league.roster.week_points[3], 4);
}

TEST_F(AuxiliaryTest, EmptyAnswersEndTheListsOfAnEmptyRoster) {
  t.league.set_players(0);
  // One Enter for each of the five lists. The empty key queue checked below shows that no Enter
  // was left over.
  t.keys.type("\r\r\r\r\r");
  EXPECT_EQ(run_step(), Step::main_menu);
  EXPECT_TRUE(t.keys.empty());
}

TEST_F(AuxiliaryTest, TheNotFoundScreenSearchesAgainOrLeaves) {
  // No Enter follows the s: the not-found screen acts on the single key, and the name typed next
  // becomes the substitute.
  t.keys.type("zed\rs");
  t.keys.type("hill\r");  // at the search screen
  t.keys.type("fox\r\r\r\r\r\r");
  EXPECT_EQ(run_step(), Step::main_menu);
  EXPECT_EQ(t.league.weekly.sub_player[1], 8);
  EXPECT_EQ(t.league.weekly.sub_for[1], 6);
  EXPECT_EQ(t.league.roster.week_points[6], 0);  // HILL MAX's points

  TestApp s;
  s.league = fairwick::testing::week_league();
  s.keys.type("irw\rhill\rnobody\rr");
  try {
    // Called directly because run_step() would give main_menu for a normal return too and hide
    // whether Leave was thrown.
    auxiliary_inputs(s.app);
    FAIL() << "the entry should have been left";
  } catch (const app::Leave& leave) {
    EXPECT_EQ(leave.next, Step::main_menu);
  }
  EXPECT_EQ(s.league.roster.week_points[8], 4);  // what was entered stays

  // Left at "SUBSTITUTING FOR WHO?": the half-entered substitute is dropped with his entry.
  TestApp h;
  h.league = fairwick::testing::week_league();
  // The first pair is complete. For the second, fox is found as the substitute, but nobody is not
  // found and r leaves, so slot 2 must stay 0 in both lists.
  h.keys.type("irw\rhill\rfox\rnobody\rr");
  EXPECT_THROW(auxiliary_inputs(h.app), app::Leave);
  EXPECT_EQ(h.league.weekly.sub_player[1], 9);
  EXPECT_EQ(h.league.weekly.sub_for[1], 8);
  EXPECT_EQ(h.league.weekly.sub_player[2], 0);
  EXPECT_EQ(h.league.weekly.sub_for[2], 0);
}

}  // namespace
}  // namespace fairwick::weekly
