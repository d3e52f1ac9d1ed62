// The sheet run's dialogue: the checklist screen, the match date, the pair screens and the
// number of pairs, the closing question, and a roll-over cut short by a team that is short.
#include <gtest/gtest.h>

#include "support/expect_rows.hpp"
#include "support/harness.hpp"
#include "weekly/week_fixture.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {
namespace {

using app::Step;
using fairwick::testing::TestApp;

// Plays the weekly print run with scripted keys, then checks the screen, the sheet's pass and the
// bytes sent to the printer. A test either runs the chain from a given step or calls one step
// directly and looks at the step it returns. The league, the session's sheet and the printed bytes
// live on in one TestApp, so a second run in the same test goes on from the pass the first one
// left. Keys are queued in the order the prompts read them: date, S, team numbers, closing answer.
int pair_blocks(const std::string& bytes) {
  int n = 0;
  // The search is case-sensitive: it finds the lower-case "vs." of a printed block heading, not
  // the "VS." of the pair screen.
  for (std::size_t at = bytes.find(" vs. "); at != std::string::npos; at = bytes.find(" vs. ", at + 1)) ++n;
  return n;
}

struct PrintRoutineTest : ::testing::Test {
  TestApp t;
  void SetUp() override { t.league = fairwick::testing::week_league(); }
  // Keys for the pairs of one week: (1, 2), (3, 4), (1, 2) ...
  void pairs(int count) {
    for (int k = 0; k < count; ++k) t.keys.type(k % 2 == 0 ? "1\r2\r" : "3\r4\r");
  }
};

TEST_F(PrintRoutineTest, TheChecklistScreen) {
  // No key is queued, so the run ends while the checklist waits for its answer and the screen can
  // be read as it stands.
  EXPECT_TRUE(t.run_from(Step::print_routine));
  expect_rows(t, 1,
              {
                  "",
                  "                              PRINT ROUTINE",
                  "                             ***************",
                  "                  WARNING WARNING WARNING WARNING WARNING",
                  "             BE SURE TO TURN ON THE PRINTER AND CHECK THE PAPER",
                  "",
                  "           HAVE YOU ENTERED ALL PLAYER SCORES AND POINTS FOR THIS WEEK ?",
                  "",
                  "                   HAVE YOU ENTERED THE AUXILIARY INPUTS ?",
                  "",
                  "             HAVE YOU  VIEWED  THE TEAMS AND  UPDATED  THE TEAM POINTS ?",
                  "",
                  "                                     Y/N",
                  "",
              });
  // Fifteen cells from offset 29: the 13 letters of the title and one blank on either side, as
  // wide as the asterisks below it.
  EXPECT_EQ(t.bg(2).substr(29, 15), std::string(15, '3'));
  for (int r : {4, 5}) {
    EXPECT_EQ(t.bg(r), std::string(80, '3')) << r;
    EXPECT_EQ(t.fg(r), std::string(80, 'g')) << r;  // blinking black
  }
  // The highlight takes in the blanks around each word: " VIEWED " is 8 cells from offset 22, "
  // UPDATED " 9 cells from offset 45, and the five runs add up to 80.
  EXPECT_EQ(t.bg(11), std::string(22, '0') + std::string(8, '3') + std::string(15, '0') +
                          std::string(9, '3') + std::string(26, '0'));
  // The cursor rests at the start of the row below Y/N, where the date prompt appears after a yes.
  EXPECT_EQ(t.console.screen().row(), 14);
  EXPECT_EQ(t.console.screen().col(), 1);
}

TEST_F(PrintRoutineTest, OnlyYesGoesOn) {
  for (const char* key : {"n", "\r", "S"}) {
    // A fresh app for each key, so that no key or sheet state is left over from the answer before.
    TestApp s;
    s.keys.add(key);
    s.league = fairwick::testing::week_league();
    EXPECT_EQ(print_routine(s.app), Step::main_menu) << key;
  }
  t.keys.add("y");
  EXPECT_EQ(print_routine(t.app), Step::pair_entry);
}

TEST_F(PrintRoutineTest, TheDateThenOnlySStartsThePairs) {
  // The y answers the checklist and JUNE 3 is the date; x, Enter, 9 and Y must then leave the
  // PRESS <S> prompt standing.
  t.keys.type("yJUNE 3\rx\r9Y");
  EXPECT_TRUE(t.run_from(Step::print_routine));
  expect_rows(t, 14,
              {
                  "                               ENTER MATCH DATE:? JUNE 3",
                  "",
                  "                                   PRESS <S>",
                  "",
                  "                       WHEN READY TO SET TEAM PAIRINGS",
              });
  // A run started at pair_entry asks for the date first, so this s lands in the date and does not
  // start the pairs. The unfinished entry is dropped: the date ends up as x, not sx.
  t.keys.add("s");
  EXPECT_TRUE(t.run_from(Step::pair_entry));  // the date again, in a test started here
  t.keys.type("x\rs");
  EXPECT_TRUE(t.run_from(Step::pair_entry));
  expect_rows(t, 1,
              {
                  "                                  THIS WEEKS",
                  "",
                  "                             FIRST PAIR OF TEAMS",
                  "                   ****************************************",
                  "                           FIRST TEAM OF PAIR ?",
              });
  EXPECT_EQ(t.app.session.sheet.match_date, "x");
}

TEST_F(PrintRoutineTest, ThePairScreensAndTeamNumbersThatNameNoTeam) {
  t.keys.type("D\rs");
  // Not a team of this league: 0, above the four teams, not whole, not a number.
  t.keys.type("0\r5\r1.5\r1\r13\r2\r");
  // By now 0, 5 and 1.5 were refused as first team and 13 as second, leaving 1 against 2. This 3
  // opens the second pair, which still lacks its opponent.
  t.keys.type("3\r");
  EXPECT_TRUE(t.run_from(Step::pair_entry));
  expect_rows(t, 1,
              {
                  "",
                  "                             SECOND PAIR OF TEAMS",
                  "                   ****************************************",
                  "                           FIRST TEAM OF PAIR ? 3",
                  "",
                  "                                    VS.",
                  "",
                  "                          SECOND TEAM OF PAIR ?",
              });
  EXPECT_EQ(t.app.session.sheet.pair_first_team, 3);
  // A block is printed only once both teams are known, so team 3 has added nothing yet.
  EXPECT_EQ(pair_blocks(t.port.bytes), 1);
  EXPECT_NE(t.port.bytes.find("TEAM  1                vs.                TEAM  2 \r\n"), std::string::npos);
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::this_week_more_pairs);
}

TEST_F(PrintRoutineTest, PairsEachWeekByTheTeamCountText) {
  // The count is matched as text: "6" gives three pairs, but "06" gives two, like "4" and "2".
  const struct {
    const char* count;
    int pairs;
    const char* last_title;
  } cases[] = {{"6", 3, "THIRD PAIR OF TEAMS"},  {"8", 4, "FOURTH PAIR OF TEAMS"},
               {"10", 5, "FIFTH PAIR OF TEAMS"}, {"12", 6, "SIXTH PAIR OF TEAMS"},
               {"4", 2, "SECOND PAIR OF TEAMS"}, {"06", 2, "SECOND PAIR OF TEAMS"},
               {"2", 2, "SECOND PAIR OF TEAMS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // The half week stops before the last pair's second team, so that pair's title is still on
    // screen; the whole week goes on to the closing question.
    for (const bool whole_week : {false, true}) {
      TestApp s;
      s.league = fairwick::testing::week_league();
      s.league.settings.team_count = c.count;
      s.keys.type("D\rs");
      // Teams 1 and 2 exist even in a league of two, and the same pair may be entered again, so
      // these keys suit every count.
      for (int k = 1; k < c.pairs; ++k) s.keys.type("1\r2\r");
      s.keys.type(whole_week ? "1\r2\r" : "1\r");
      EXPECT_TRUE(s.run_from(Step::pair_entry));
      if (!whole_week) {
        EXPECT_EQ(s.row(2), std::string(29, ' ') + c.last_title);
        continue;
      }
      EXPECT_EQ(pair_blocks(s.port.bytes), c.pairs);
      EXPECT_EQ(s.row(1), "                        ARE YOU SATISFIED WITH THIS WEEKS");
    }
  }
}

TEST_F(PrintRoutineTest, TheClosingQuestionNoStartsOverYesRollsOver) {
  t.keys.type("D\rs");
  pairs(2);
  t.keys.add("n");
  EXPECT_TRUE(t.run_from(Step::pair_entry));
  // A no puts the pass back to the first pair although both pairs were printed, and leaves the
  // handicaps alone.
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::this_week_first_pair);
  EXPECT_EQ(t.row(2), "                        FAIRWICK");
  EXPECT_EQ(t.league.roster.handicap[1], "8.2");

  t.keys.type("D\rs");
  pairs(2);
  EXPECT_TRUE(t.run_from(Step::pair_entry));
  expect_rows(t, 1,
              {
                  "                        ARE YOU SATISFIED WITH THIS WEEKS",
                  "",
                  "                                  PRINTOUT?",
                  "",
                  "                        HAVE YOU CHANGED THE PRINTER PAPER?",
                  "",
                  "                                   **Y/N**",
                  "",
                  "             <Y> YES WILL UPDATE HANDICAPS FOR NEXT WEEKS PRINTOUT",
                  "",
                  "                     <N> NO WILL RETURN FOR NEW START",
              });
  t.keys.add("Y");
  EXPECT_TRUE(t.run_from(Step::closing_question));
  EXPECT_EQ(t.row(1), "                               ENTER MATCH DATE:?");
  // The handicap is kept as text with its fraction, 8.2 before the roll-over; the printed sheet
  // shows 9.619998 as 9.
  EXPECT_EQ(t.league.roster.handicap[1], "9.619998");
  t.keys.type("N\rs");
  EXPECT_TRUE(t.run_from(Step::pair_entry));
  // Next week's title stands in row 2, directly under the heading; this week's has a blank row
  // between them.
  expect_rows(t, 1,
              {
                  "                                  NEXT WEEKS",
                  "                             FIRST PAIR OF TEAMS",
                  "                   ****************************************",
                  "                           FIRST TEAM OF PAIR ?",
              });
}

TEST_F(PrintRoutineTest, AShortTeamCutsTheRollOverShortAndTheNextRunResumesAtNextWeek) {
  t.league.roster.team_no[6] = "S";  // team 3 keeps one player
  // Set by hand because roll_over is called directly, without the printed pairs and the yes that
  // come before it in a full run.
  t.app.session.sheet.sheet_pass = SheetPass::next_week_first_pair;
  t.keys.type("\r");
  EXPECT_EQ(roll_over(t.app), Step::add_one_player);
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::next_week_first_pair);
  EXPECT_EQ(t.app.session.sheet.team_lineup[2][1], 3);  // teams before the short one are formed
  // Line-ups are formed in team order and the work stops at the short team: team 2 starts with
  // player 3, while team 3's first place still holds 0.
  EXPECT_EQ(t.app.session.sheet.team_lineup[3][1], 0);

  // Main menu "7" still lists a team with its totals and choices.
  t.keys.type("1\r");
  EXPECT_TRUE(t.run_from(Step::team_listing));
  EXPECT_EQ(t.row(12), "                           (V) VIEW OTHER TEAMS");

  t.keys.type("yJUNE 10\rs");
  EXPECT_TRUE(t.run_from(Step::print_routine));
  EXPECT_EQ(t.row(1), "                                  NEXT WEEKS");
  // The date is typed a second time because this run starts at pair_entry again.
  t.keys.type("JUNE 10\rs1\r2\r");
  EXPECT_TRUE(t.run_from(Step::pair_entry));
  const std::string heading =
      "                               OAK LEAGUE GOLF LEAGUE\r\n"
      "                           NEXT WEEK MONDAY JUNE 10\r\n";
  // Comparing from the first byte also shows that nothing of this week was printed before next
  // week's heading.
  EXPECT_EQ(t.port.bytes.substr(0, heading.size()), heading);
  EXPECT_EQ(t.app.session.sheet.sheet_pass, SheetPass::next_week_more_pairs);
}

TEST_F(PrintRoutineTest, ATeamCountTheTablesCannotHoldIsSaidOnce) {
  t.league.settings.team_count = "14";
  // One key for one message: a second PRESS ANY KEY would find the script empty.
  t.keys.add(" ");
  EXPECT_EQ(print_routine(t.app), Step::main_menu);
  EXPECT_EQ(t.row(11), "            THE NUMBER OF TEAMS MUST BE A WHOLE NUMBER FROM 1 TO 12");
  EXPECT_EQ(t.row(12), "                  IT CAN BE CHANGED IN THE SET-UP UTILITIES");
  EXPECT_EQ(t.row(14), "                                 PRESS ANY KEY");
}

}  // namespace
}  // namespace fairwick::weekly
