// The league settings of the set-up menu, with the league file each leaves behind.
#include <gtest/gtest.h>

#include "setup/setup.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::setup {
namespace {

using fairwick::testing::small_league_file;
using fairwick::testing::TestApp;

// What every change of a setting ends with.
const std::vector<std::string> finished_rows = {
    "                                      DONE",
    "",
    "                                  PRESS ANY KEY",
};

// Each test starts from the two-player small league. Options are run through the step loop, which
// stops when the queued keys are used up, so the rows checked are those of the screen then waiting
// for a key.
struct SettingsTest : ::testing::Test {
  TestApp t;
  void SetUp() override { league::parse_league(small_league_file, t.league); }
  // Formats the league held in memory. Comparing the whole text also catches a setting that was
  // changed by mistake.
  std::string saved() const { return league::format_league(t.league); }
};

// Builds the expected file by replacing the first occurrence of a text. Pass enough of the
// surroundings to make it unique: ",0,2, 18 " picks the team count, where "2" alone would hit an
// earlier digit.
std::string small_file_with(const std::string& from, const std::string& to) {
  std::string file = small_league_file;
  const auto at = file.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // A text that is not found has already failed the expectation above; the guard keeps replace
  // from throwing on npos.
  if (at != std::string::npos) file.replace(at, from.size(), to);
  return file;
}

TEST_F(SettingsTest, OfficersAndDayAreUpperCased) {
  const struct {
    Step step;
    const char* prompt;
    const char* from;
    const char* to;
  } cases[] = {
      {Step::change_president, " ENTER LEAGUE PRESIDENT AND PHONE NO.? ann lee 555-0001", "BOB POE 555-1111",
       "ANN LEE 555-0001"},
      {Step::change_sub_coordinator, " ENTER SUB COORDINATOR AND PHONE NO.? ann lee 555-0001",
       "JOHN DOE 555-1234", "ANN LEE 555-0001"},
      {Step::change_handicapper, " ENTER HANDICAPER AND PHONE NO.? ann lee 555-0001", "MARY ROE 555-9876",
       "ANN LEE 555-0001"},
      {Step::change_league_day, " ENTER THE DAY THAT THE LEAGUE PLAYS ? ann lee 555-0001", "TUESDAY",
       "ANN LEE 555-0001"},
  };
  for (const auto& c : cases) {
    TestApp s;
    league::parse_league(small_league_file, s.league);
    s.console.locate(5, 5);  // the option clears what stood there
    s.keys.type("ann lee 555-0001\r");
    // The script ends at PRESS ANY KEY, so DONE is still on the screen for the row check below.
    EXPECT_TRUE(s.run_from(c.step));
    EXPECT_EQ(league::format_league(s.league), small_file_with(c.from, c.to)) << c.prompt;
    EXPECT_EQ(s.row(12), "                                      DONE");

    // A second app stops with the answer half given, because the prompt is gone once Enter is
    // taken. The row shows the text in lower case as typed; the capitals appear in the stored
    // value.
    TestApp shown;
    shown.keys.type("ann lee 555-0001");  // stops before Enter
    EXPECT_TRUE(shown.run_from(c.step));
    EXPECT_EQ(shown.row(1), c.prompt);
  }
  // The space after Enter answers PRESS ANY KEY and brings the set-up menu.
  t.keys.type("friday\r ");
  EXPECT_TRUE(t.run_from(Step::change_league_day));
  EXPECT_EQ(t.row(2), "                              SET-UP UTILITIES") << "the key after DONE";
}

TEST_F(SettingsTest, NumberOfTeamsByTheNewLeagueRule) {
  // 13 is one too many, 1.5 is not whole, and the empty answer and S are no numbers. Each is
  // refused by asking again one row further down.
  t.keys.type("13\r1.5\r\rS\r");
  EXPECT_TRUE(t.run_from(Step::change_team_count));
  expect_rows(t, 1,
              {
                  "           THE CURRENT NUMBER OF TEAMS IS 2",
                  "",
                  "           ENTER THE NUMBER OF TEAMS ? 13",
                  "           ENTER THE NUMBER OF TEAMS ? 1.5",
                  "           ENTER THE NUMBER OF TEAMS ?",
                  "           ENTER THE NUMBER OF TEAMS ? S",
                  "           ENTER THE NUMBER OF TEAMS ?",
              });
  EXPECT_EQ(t.league.settings.team_count, "2") << "nothing stored before an answer is taken";

  // 0 is refused and the loop goes on to the next answer. The blanks around 04 are dropped, but
  // its leading zero is kept, since the count is stored as text.
  t.keys.type("0\r 04 \r");
  EXPECT_TRUE(t.run_from(Step::change_team_count));
  expect_rows(t, 12, finished_rows);
  EXPECT_EQ(saved(), small_file_with(",0,2, 18 ", ",0,04, 18 ")) << "stored as typed";
  // 12 is the largest count taken, next to the 13 refused above.
  t.keys.type("12\r");
  EXPECT_TRUE(t.run_from(Step::change_team_count));
  EXPECT_EQ(t.league.settings.team_count, "12");
}

TEST_F(SettingsTest, PlayersPerTeamRefreshesTheValue) {
  // 11 and 0 lie just outside the range of 1 to 10, and a word is refused in the same way. The
  // three answers stand on rows 3, 4 and 5.
  t.keys.type("11\r0\rfour\r");
  EXPECT_TRUE(t.run_from(Step::change_team_size));
  expect_rows(t, 1,
              {
                  "            THE CURRENT NUMBER OF PLAYERS PER TEAM IS  4",
                  "",
                  "           ENTER THE NUMBER OF PLAYERS PER TEAM ? 11",
              });
  EXPECT_EQ(t.row(5), "           ENTER THE NUMBER OF PLAYERS PER TEAM ? four");

  t.keys.type("10\r");
  EXPECT_TRUE(t.run_from(Step::change_team_size));
  expect_rows(t, 12, finished_rows);
  EXPECT_EQ(t.league.settings.team_size.single(), 10);
  EXPECT_EQ(saved(), small_file_with(" 2,4,", " 2,10,"));
  // With no Enter the script ends at the prompt, which leaves the heading with the new value on
  // row 1.
  t.keys.type("x");
  EXPECT_TRUE(t.run_from(Step::change_team_size));
  EXPECT_EQ(t.row(1), "            THE CURRENT NUMBER OF PLAYERS PER TEAM IS  10");
}

TEST_F(SettingsTest, HandicapMethodOnly13Or20) {
  // 10 and 19 are numbers but not allowed, so the prompt just comes again. abc is no number and
  // first brings the line "Redo from start".
  t.keys.type("10\r19\rabc\r");
  EXPECT_TRUE(t.run_from(Step::change_handicap_method));
  expect_rows(t, 1,
              {
                  "        THE CURRENT HANDICAP METHOD IS THE BEST 10 OUT OF THE LAST  20",
                  "",
                  "        ENTER HANDICAP METHOD-BEST 10 OUT OF LAST 13? OR 20? SCORES",
                  "",
                  "                      ENTER A (13 OR 2O) ? 10",
                  "                      ENTER A (13 OR 2O) ? 19",
                  "                      ENTER A (13 OR 2O) ? abc",
                  "",
                  "Redo from start",
                  "                      ENTER A (13 OR 2O) ?",
              });

  t.keys.type("13\r");
  EXPECT_TRUE(t.run_from(Step::change_handicap_method));
  expect_rows(t, 12, finished_rows);
  EXPECT_EQ(saved(), small_file_with(" 72 , 20 ,", " 72 , 13 ,"));
  EXPECT_EQ(t.league.roster.handicap[1], "14.42") << "nothing is recomputed";
  // Answers PRESS ANY KEY of the run before or stands at the prompt without Enter; either way no
  // new method is stored.
  t.keys.type(" ");
  EXPECT_TRUE(t.run_from(Step::change_handicap_method));
  EXPECT_EQ(t.row(1), "        THE CURRENT HANDICAP METHOD IS THE BEST 10 OUT OF THE LAST  13");
}

TEST_F(SettingsTest, CourseParSetsTheHoles) {
  const struct {
    const char* typed;
    float par, holes;
  } cases[] = {{"27", 27, 9}, {"40", 40, 9}, {"41", 41, 18}, {"76", 76, 18}, {"40.5", 40.5f, 12}};
  for (const auto& c : cases) {
    TestApp s;
    league::parse_league(small_league_file, s.league);
    // 12 is neither 9 nor 18, so a par that leaves the holes alone can be told from one that sets
    // them. A par up to 40 gives 9 holes and one from 41 gives 18; 40.5 lies between and keeps the
    // 12.
    s.league.settings.holes = 12;
    s.keys.type(std::string(c.typed) + "\r");
    EXPECT_TRUE(s.run_from(Step::change_course_par));
    EXPECT_EQ(s.league.settings.course_par, c.par) << c.typed;
    EXPECT_EQ(s.league.settings.holes, c.holes) << c.typed;
  }

  // 26 and 77 are just outside the accepted 27 to 76. Each refusal moves the prompt down two rows,
  // from 6 to 8 to 10, so the result line lands on row 12, where DONE is drawn over its columns 38
  // to 43.
  t.keys.type("26\r77\r36\r");
  EXPECT_TRUE(t.run_from(Step::change_course_par));
  expect_rows(
      t, 1,
      {
          "                              CHANGE THE COURSE PAR",
          "                    ****************************************",
          "",
          "                          THE CURRENT COURSE PAR IS   72",
          "",
          "                          ENTER  THE NEW COURSE PAR ? 26",
          "",
          "                          ENTER  THE NEW COURSE PAR ? 77",
          "",
          "                          ENTER  THE NEW COURSE PAR ? 36",
          "",
          "                          THE NEW COU DONE R IS  36",  // drawn over the screen as it stands
          "",
          "                                  PRESS ANY KEY",
      });
  // The string counts from 0, so this is columns 30 to 52: the 21 letters of the title with one
  // blank on either side.
  EXPECT_EQ(t.bg(1).substr(29, 23), std::string(23, '3'));
  EXPECT_EQ(t.bg(12).substr(37, 6), std::string(6, '3'));
  // The text replaced spans two lines of the file because a par of 36 changes the holes from 18 to
  // 9 as well as the par.
  EXPECT_EQ(saved(),
            small_file_with(",0,2, 18 \r\nJOHN DOE 555-1234,MARY ROE 555-9876,BOB POE 555-1111, 72 ,",
                            ",0,2, 9 \r\nJOHN DOE 555-1234,MARY ROE 555-9876,BOB POE 555-1111, 36 ,"));
  // Accepted at once, the answer puts the result line on row 8, clear of DONE. The direct call
  // returns after the key and leaves the screen to be read. The holes were 9 from the par of 36,
  // so the 18 below comes from this answer.
  t.keys.type("50\r ");
  EXPECT_EQ(change_course_par(t.app), Step::setup_utilities);
  EXPECT_EQ(t.row(8), "                          THE NEW COURSE PAR IS  50");
  EXPECT_EQ(t.row(12), "                                      DONE");
  EXPECT_EQ(t.league.settings.holes, 18);
}

}  // namespace
}  // namespace fairwick::setup
