// The set-up menu, its finished and confirmation screens, a player's team number and the
// season resets, with the league file each leaves behind.
#include <gtest/gtest.h>

#include "setup/setup.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::setup {
namespace {

using fairwick::testing::small_league_file;
using fairwick::testing::TestApp;

// Scripted keys drive the set-up menu and its options, and the tests compare rows, background
// colours and the league formatted as a file. An option called directly returns its next step and
// leaves its last screen standing; through run_from the following steps run too, until the keys
// are used up. Changes are checked against the small league's file with the expected texts
// replaced, so a change elsewhere fails as well. These 25 rows are the whole menu screen, and the
// title in row 2 serves to tell whether the menu has been reached.
const std::vector<std::string> menu_rows = {
    "                               ***************",
    "                              SET-UP UTILITIES",
    "                   ****************************************",
    "",
    "                               DO YOU WANT TO ?",
    "",
    "                         1) CHANGE A PLAYERS TEAM NUMBER",
    "                         2) ZERO TEAM POINTS",
    "                         3) ZERO PLAYER POINTS",
    "                         4) ZERO ALL PLAYER SCORES EXCEPT LAST FOUR",
    "                         5) CHANGE THE PRESIDENT'S NAME",
    "                         6) CHANGE THE SUB COORDINATOR",
    "                         7) CHANGE THE HANDICAPER",
    "                         8) CHANGE THE PAR VALUE OF THE COURSE",
    "                         9) CHANGE THE DAY THAT THE LEAGUE PLAYS",
    "                         P) PRINT OUT PLAYER STATISTICS",
    "                         T) CHANGE THE NUMBER OF TEAMS IN THE LEAGUE",
    "                         N) CHANGE THE NUMBER OF PLAYERS PER TEAM",
    "                         C) CHANGE HANDICAP METHOD",
    "                         R) RETURN TO MAIN MENU",
    "",
    "                              ENTER YOUR CHOICE",
    "",
    "",
    "",
};

// Gives the colour digits of an 80-column row, 3 where the background is cyan and 0 elsewhere.
// Columns count from 1: cyan_from(30, 18) marks columns 30 to 47, the menu title with a blank on
// either side.
std::string cyan_from(int from, int length) {
  std::string bg(80, '0');
  // The range must end by column 80, because replace would otherwise make the string longer than a
  // row and no comparison could match.
  bg.replace(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length),
             static_cast<std::size_t>(length), '3');
  return bg;
}

// The small league's file with some of its texts replaced.
std::string small_file_with(std::initializer_list<std::pair<std::string, std::string>> changes) {
  std::string file = small_league_file;
  for (const auto& [from, to] : changes) {
    // Each change is looked for in the text the earlier ones have left, and the first match is
    // taken, so the order of the pairs can matter.
    const auto at = file.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) file.replace(at, from.size(), to);
  }
  return file;
}

// The league is parsed anew for each test, so the options may change it freely. saved() formats
// the league in memory and does not look at the stored files.
struct SetupTest : ::testing::Test {
  TestApp t;
  void SetUp() override { league::parse_league(small_league_file, t.league); }
  std::string saved() const { return league::format_league(t.league); }
};

TEST_F(SetupTest, MainMenuOpensTheSetupMenu) {
  t.keys.add("s");
  EXPECT_TRUE(t.run_from(app::Step::main_menu));
  expect_rows(t, 1, menu_rows);
  EXPECT_EQ(t.bg(2), cyan_from(30, 18));
  EXPECT_EQ(t.bg(5), cyan_from(30, 18));
  EXPECT_EQ(t.bg(22), cyan_from(30, 19));
  EXPECT_EQ(t.bg(7), std::string(80, '0'));
  // The highlighted rows must not leave their colours set for whatever is printed next.
  EXPECT_EQ(t.console.screen().colours(), console::normal_colours);
}

TEST_F(SetupTest, MenuKeysInEitherCaseOthersIgnored) {
  const struct {
    const char* key;
    Step next;
  } accepted[] = {
      {"1", Step::change_team_number},
      {"2", Step::zero_team_points},
      {"3", Step::zero_player_points},
      {"4", Step::zero_old_scores},
      {"5", Step::change_president},
      {"6", Step::change_sub_coordinator},
      {"7", Step::change_handicapper},
      {"8", Step::change_course_par},
      {"9", Step::change_league_day},
      {"r", Step::main_menu},
      {"R", Step::main_menu},
      {"p", Step::statistics_printout},
      {"P", Step::statistics_printout},
      {"c", Step::change_handicap_method},
      {"C", Step::change_handicap_method},
      {"t", Step::change_team_count},
      {"T", Step::change_team_count},
      {"n", Step::change_team_size},
      {"N", Step::change_team_size},
  };
  for (const auto& a : accepted) {
    TestApp m;
    // These keys come first, so the menu has to pass over them all before it reaches the accepted
    // one. The last two are two-character keys that start with a zero; "\0P" contains an accepted
    // letter, so a key must be compared as a whole. Their length is given because a plain C string
    // would end at the zero.
    for (const std::string& ignored : std::vector<std::string>{
             " ", "0", "\r", "\x1b", "X", "S", "q", std::string("\0P", 2), std::string("\0;", 2)}) {
      m.keys.add(ignored);
    }
    m.keys.add(a.key);
    EXPECT_EQ(setup_utilities(m.app), a.next) << a.key;
    EXPECT_EQ(m.row(2), "") << "the screen is cleared";
  }
}

TEST_F(SetupTest, ConfirmationTakesOnlyY) {
  const struct {
    std::string key;
    bool done;
  } answers[] = {{"Y", true},
                 {"y", true},
                 {"N", false},
                 {"\r", false},
                 {"1", false},
                 {" ", false},
                 {std::string("\0\x15", 2), false}};
  for (const auto& a : answers) {
    // The three resets share the confirmation, so each answer is tried on all of them.
    for (const Step option : {Step::zero_team_points, Step::zero_player_points, Step::zero_old_scores}) {
      TestApp m;
      league::parse_league(small_league_file, m.league);
      m.keys.add(a.key);
      EXPECT_TRUE(m.run_from(option));
      // The unchanged league formats back to exactly the text it was parsed from, so a difference
      // means that the option did its work.
      const bool changed = league::format_league(m.league) != small_league_file;
      EXPECT_EQ(changed, a.done) << "key " << a.key << ", option " << static_cast<int>(option);
      // After a yes the script ends at the DONE screen, whose row 2 is empty. After a refusal the
      // menu follows at once and shows its title there.
      EXPECT_EQ(m.row(2), a.done ? "" : menu_rows[1]) << a.key;
    }
  }
  t.keys.add("n");
  EXPECT_TRUE(t.run_from(Step::zero_team_points));  // stops at the menu after the refusal
  t.console.clear_screen();                         // as the menu leaves it
  t.keys.add("n");
  // Called directly, so that no menu is drawn over the confirmation before its rows are read.
  EXPECT_EQ(zero_team_points(t.app), Step::setup_utilities);
  EXPECT_EQ(t.row(12), "                            ARE YOU SURE ??");
  EXPECT_EQ(t.bg(12), cyan_from(28, 17));
  EXPECT_EQ(t.row(13), "");
  EXPECT_EQ(t.row(14), "                             YES OR NO ???");
}

TEST_F(SetupTest, FinishedScreenThenTheMenu) {
  // Just the answer is queued; the run ends at PRESS ANY KEY with the finished screen still up.
  t.keys.add("y");
  EXPECT_TRUE(t.run_from(Step::zero_player_points));
  EXPECT_EQ(t.row(12), "                                      DONE");
  EXPECT_EQ(t.bg(12), cyan_from(38, 6));
  EXPECT_EQ(t.row(13), "");
  EXPECT_EQ(t.row(14), "                                  PRESS ANY KEY");
  for (int r : {1, 11, 15}) EXPECT_EQ(t.row(r), "") << r;
  t.keys.add("y");
  // A key with no meaning in the menu shows that any key will do here. It is used up by the
  // finished screen, and the menu then waits with the script at its end.
  t.keys.add("%");
  EXPECT_TRUE(t.run_from(Step::zero_player_points));
  expect_rows(t, 1, menu_rows);
}

TEST_F(SetupTest, ZeroTeamPointsOnlyForTheLeaguesTeams) {
  t.league.teams.team_points[3] = "7";  // team 3 is outside this two-team league
  t.keys.add("Y");
  EXPECT_TRUE(t.run_from(Step::zero_team_points));
  // Teams 1 and 2 go from 12 and 10.5 to 0, while the third value keeps its 7 because the team
  // count is 2.
  EXPECT_EQ(saved(), small_file_with({{"TUESDAY,12,10.5,0,", "TUESDAY,0,0,7,"}}));
}

TEST_F(SetupTest, ZeroPlayerPoints) {
  t.keys.add("Y");
  EXPECT_TRUE(t.run_from(Step::zero_player_points));
  // The points follow the handicap and the team number of each player, and those two stay as they
  // are.
  EXPECT_EQ(saved(), small_file_with({{"14.42,1,12", "14.42,1,0"}, {"5.011998,S,3.5", "5.011998,S,0"}}));
}

TEST_F(SetupTest, ZeroAllScoresExceptLastFour) {
  t.keys.add("y");
  // Answers PRESS ANY KEY, which is part of the option itself and so is needed in a direct call
  // too.
  t.keys.add(" ");
  EXPECT_EQ(zero_old_scores(t.app), Step::setup_utilities);
  // Slots 1 to 16 become 0 and slots 17 to 20 all get one score worked out from the handicap:
  // 14.42 gives 90 and 5.011998 gives 80. The real last four scores, 93 89 86 94 for Smith, are
  // not kept. The blank in front of the new scores is the place of the sign, so they differ in
  // form from the plain 0.
  EXPECT_EQ(saved(), small_file_with({
                         {"SMITH JOHN,0,0,0,0,0,0,0,0,92,88,95\r\n90,85,99,87,91,93,89,86,94,",
                          "SMITH JOHN,0,0,0,0,0,0,0,0,0,0,0\r\n0,0,0,0,0, 90, 90, 90, 90,"},
                         {"JONES AL,80,80,80,80,80,80,80,79,79,79,0\r\n0,0,0,0,0,0,0,0,0,",
                          "JONES AL,0,0,0,0,0,0,0,0,0,0,0\r\n0,0,0,0,0, 80, 80, 80, 80,"},
                     }));
  EXPECT_EQ(t.league.roster.handicap[1], "14.42") << "the handicaps are not recomputed";

  // No league is loaded here, since the refusal ends the option before the roster matters.
  TestApp w;  // the warning and the confirmation below it
  w.keys.add("n");
  EXPECT_EQ(zero_old_scores(w.app), Step::setup_utilities);
  expect_rows(w, 4,
              {
                  "",
                  "        THIS OPTION WILL DELETE ALL PLAYER SCORES EXCEPT THE LAST FOUR AND THEN",
                  " ADJUSTS THEM TO EQUAL THE PLAYERS CURRENT HANDICAP.",
              });
  // The first line of the warning is coloured over the full width, the second just to one column
  // past its last letter.
  EXPECT_EQ(w.bg(5), std::string(80, '3'));
  EXPECT_EQ(w.bg(6), cyan_from(1, 53));
  EXPECT_EQ(w.row(12), "                            ARE YOU SURE ??");
}

TEST_F(SetupTest, ScoresFromTheHandicapByLeagueSize) {
  // The par behind a score is 36 or 72, not the course par itself. In the last case 10.5 with a
  // par of 70 would come to 83, but the expected 86 belongs to 72.
  const struct {
    float holes, course_par;
    const char* handicap;
    const char* score;
  } cases[] = {
      {18, 72, "10.5", " 86"}, {9, 36, "4", " 41"}, {18, 72, "30", " 106"},
      {12, 36, "4", " 41"},  // neither 9 nor 18 holes: a par of 40 or less is a 9-hole par
      {12, 70, "10.5", " 86"},
  };
  for (const auto& c : cases) {
    TestApp m;
    league::parse_league(small_league_file, m.league);
    m.league.settings.holes = c.holes;
    m.league.settings.course_par = c.course_par;
    m.league.roster.handicap[2] = c.handicap;
    m.keys.add("Y");
    EXPECT_TRUE(m.run_from(Step::zero_old_scores));
    for (int k = 17; k <= 20; ++k) EXPECT_EQ(m.league.roster.score[2][k], c.score) << c.handicap << " " << k;
    // Slot 16 is the last one to be cleared, right before the four rebuilt scores.
    EXPECT_EQ(m.league.roster.score[2][16], "0");
  }
}

// Option 1.

TEST_F(SetupTest, TeamNumberSearchScreen) {
  // The option runs its own search, with a result menu that offers R and C in place of the search
  // screen's add and delete.
  t.keys.type("jon\r");
  t.keys.add("R");
  EXPECT_EQ(change_team_number(t.app), Step::setup_utilities);
  expect_rows(t, 1,
              {
                  "                            CHANGE PLAYERS TEAM NUMBER",
                  "                    ****************************************",
                  "           TYPE THE NAME OF THE PLAYER THAT YOU ARE SEARCHING FOR ? jon",
                  "",
                  "               NO.       PLAYER NAME            TEAM NO.",
                  "",
                  "               2         JONES AL                  S",
                  "",
                  "                           (S) SEARCH FOR ANOTHER PLAYER",
                  "",
                  "                           (R) RETURN TO MENU",
                  "",
                  "                           (C) CHANGE TEAM NO.",
                  "",
                  "",
              });
  EXPECT_EQ(t.bg(1), cyan_from(28, 28));
}

TEST_F(SetupTest, TeamNumberChangedTwice) {
  t.keys.type("SMI\r");
  // c asks for the number, and 7 with Enter answers it. The same player is then shown again, so
  // the second change needs no new search.
  t.keys.type("c7\r");
  t.keys.type("C 09 \r");
  EXPECT_TRUE(t.run_from(Step::change_team_number));
  // After a change the heading stands on row 1 and not on row 5 as after a search, because the
  // search lines are not shown again.
  EXPECT_EQ(t.row(1), "               NO.       PLAYER NAME            TEAM NO.");
  EXPECT_EQ(t.row(3), "               1         SMITH JOHN                09");
  EXPECT_EQ(t.row(5), "                           (S) SEARCH FOR ANOTHER PLAYER");
  EXPECT_EQ(t.row(9), "                           (C) CHANGE TEAM NO.");
  // Of the two changes the second remains. The blanks around 09 are dropped and the leading zero
  // is kept, as the team number is text.
  EXPECT_EQ(saved(), small_file_with({{"14.42,1,12", "14.42,09,12"}}));

  t.keys.type("\rc\r");  // an empty answer finds player 1; the team number is unchecked
  t.keys.type("s");
  EXPECT_TRUE(t.run_from(Step::change_team_number));
  EXPECT_EQ(t.league.roster.team_no[1], "");
  EXPECT_EQ(t.row(1), "                            CHANGE PLAYERS TEAM NUMBER") << "S searches again";
}

TEST_F(SetupTest, TeamNumberMenuKeys) {
  const struct {
    std::string key;
    Step next;
  } keys[] = {{"S", Step::change_team_number}, {"s", Step::change_team_number}, {"R", Step::setup_utilities},
              {"r", Step::setup_utilities},    {"\r", Step::main_menu},         {"X", Step::main_menu},
              {"\x1b", Step::main_menu}};
  // Keys that the result menu does not list lead to the main menu, whereas the set-up menu ignores
  // such keys.
  for (const auto& k : keys) {
    // A match and a miss must give the same next step. C is left out because it depends on a
    // player having been found.
    for (const char* name : {"JONES\r", "NOBODY\r"}) {
      TestApp m;
      league::parse_league(small_league_file, m.league);
      m.keys.type(name);
      m.keys.add(k.key);
      EXPECT_EQ(change_team_number(m.app), k.next) << name << k.key;
    }
  }
}

TEST_F(SetupTest, ChangeAfterAFailedSearchWritesNothing) {
  TestApp full;
  full.league = fairwick::testing::full_league();
  // Taken before the search, so the whole league can be compared afterwards and a write to a wrong
  // player would show.
  const std::string before = league::format_league(full.league);
  full.keys.type("NOBODY\r");
  // No team number is queued after C: with nobody found, the option must leave for the main menu
  // without asking for one.
  full.keys.add("C");
  EXPECT_EQ(change_team_number(full.app), Step::main_menu);
  EXPECT_EQ(full.row(6), "                        NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM");
  EXPECT_EQ(full.row(9), "                           (S) SEARCH FOR ANOTHER PLAYER");
  EXPECT_EQ(full.row(13), "                           (C) CHANGE TEAM NO.");
  EXPECT_EQ(league::format_league(full.league), before);

  t.keys.type("zz\rc");
  EXPECT_TRUE(t.run_from(Step::change_team_number));
  // Slot 3 is the first one past the two players, where a number given to nobody could end up. It
  // is looked at directly as well as through the file.
  EXPECT_EQ(t.league.roster.team_no[3], "");
  EXPECT_EQ(saved(), small_league_file);
}

}  // namespace
}  // namespace fairwick::setup
