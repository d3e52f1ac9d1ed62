// The correction screen: a player's or a team's entries put right field by field, from the
// main menu's "E" and back to it.
#include <gtest/gtest.h>

#include <memory>

#include "league/correction_rules.hpp"
#include "league/handicap.hpp"
#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;
using league::Entry;
using league::EntryKind;

// The arrow keys in a key script: a zero character, then the scan code.
const std::string down{'\0', static_cast<char>(console::key::scan_down)};
const std::string up{'\0', static_cast<char>(console::key::scan_up)};
const std::string left{'\0', static_cast<char>(console::key::scan_left)};
const std::string right{'\0', static_cast<char>(console::key::scan_right)};

// Two teams of two; SMITH JOHN's twelve scores make the handicap 14.42.
league::League two_teams() {
  league::League lg = testing::empty_league();
  testing::add_player(lg, "SMITH JOHN",
                      {"92", "88", "95", "90", "85", "99", "87", "91", "93", "89", "86", "94"}, "14.42", "1",
                      "12");
  testing::add_player(lg, "SMALL AL", {"80", "82", "84", "86"}, "11", "1", "4");
  testing::add_player(lg, "JONES BOB", {"90", "90", "90", "90"}, "14.9", "2", "7");
  testing::add_player(lg, "TAYLOR TED", {"85", "85", "85", "85"}, "9.6", "2", "2.5");
  lg.teams.team_points[1] = " 40";
  lg.teams.team_points[2] = " 38.5";
  return lg;
}

// Keys in order; a zero character and the one after it are one special key.
void press(fairwick::testing::ScriptedKeys& keys, const std::string& text) { keys.type(text); }

struct CorrectionTest : ::testing::Test {
  TestApp t;
  void SetUp() override { t.league = two_teams(); }
};

// The main menu's second row: the screen the chain ends on after leaving.
const std::string menu_row_2 = "                        FAIRWICK";

TEST_F(CorrectionTest, ThePlayersRecordAndEveryFieldBelowIt) {
  press(t.keys, "smi\r");
  EXPECT_TRUE(t.run_from(Step::correct_entries));
  expect_rows(t, 1,
              {
                  "                               CORRECT AN ENTRY",
                  "                    ****************************************",
                  "    NO.       PLAYER NAME           SCORES            PTS         HDCP",
                  "",
                  "    1        SMITH JOHN       93   89   86   94        12          14",
                  "",
                  "",
                  "                    SCORES, OLDEST FIRST: #20 IS THE NEWEST",
                  "",
                  "  SCORE #  1      2      3      4      5      6      7      8      9      10",
                  "           0      0      0      0      0      0      0      0      92     88",
                  "  SCORE #  11     12     13     14     15     16     17     18     19     20",
                  "           95     90     85     99     87     91     93     89     86     94",
                  "",
                  "  POINTS TO DATE    12",
                  "  POINTS THIS WEEK  0",
                  "  TEAM NO. OR S     1",
                  "",
                  "",
                  "",
                  "  ARROW KEYS OR TAB: ANOTHER FIELD     TYPE A NEW VALUE, ENTER KEEPS IT",
                  "  ESC: THE FIELD AS IT WAS             Q, OR ESC WITH NOTHING TYPED: MAIN MENU",
                  "",
                  "",
                  "",
              });
  EXPECT_EQ(t.bg(1).substr(30, 18), std::string(18, '3'));
  // The cursor starts on the newest score, which stands out; the others do not.
  EXPECT_EQ(t.bg(13).substr(74, 5), "33333");
  EXPECT_EQ(t.bg(13).substr(67, 5), "00000");
  EXPECT_EQ(t.bg(11), std::string(80, '0'));
  EXPECT_EQ(t.console.screen().row(), 13);
  EXPECT_EQ(t.console.screen().col(), 75);
  EXPECT_EQ(t.console.screen().colours(), console::normal_colours);

  // An empty slot shows as it is held; a team is asked for with "T".
  TestApp team;
  team.league = two_teams();
  team.league.roster.score[1][1] = "";
  press(team.keys, "t\r2\r");
  EXPECT_TRUE(team.run_from(Step::correct_entries));
  expect_rows(
      team, 3,
      {"", "                                   TEAM  2", "                                ***********", "",
       "                    TEAM PTS. TO DATE-   38.5"});
  EXPECT_EQ(team.row(22), "  ESC: THE FIELD AS IT WAS             Q, OR ESC WITH NOTHING TYPED: MAIN MENU");
  EXPECT_EQ(team.bg(7).substr(40, 14), std::string(14, '3'));
}

TEST_F(CorrectionTest, EachKindOfFieldIsCorrected) {
  const struct {
    const char* what;
    std::string keys;  // after "E", up to the main menu
    Entry entry;
    const char* after;
  } cases[] = {
      {"the newest score", "smi\r44\rq", {EntryKind::score, 1, 20}, "44"},
      {"an older score, up and left", "smi\r" + up + left + "77\rq", {EntryKind::score, 1, 9}, "77"},
      {"a key that moves on keeps the value", "smi\r" + up + "55\tq", {EntryKind::score, 1, 10}, "55"},
      {"a score made empty", "smi\r" + left + "0\rq", {EntryKind::score, 1, 19}, "0"},
      {"the points to date", "smi\r" + down + "15\rq", {EntryKind::points_to_date, 1}, "15"},
      {"the week's points, by Tab", "sma\r\t\t3.5\rq", {EntryKind::week_points, 2}, "3.5"},
      {"the team", "smi\r" + down + down + down + "2\rq", {EntryKind::team, 1}, "2"},
      {"a substitute, after Tab wraps round",
       "ta\r" + right + "\t" + right + "\t" + left + "s\r\x1b",
       {EntryKind::team, 4},
       "S"},
      {"a team's points to date", "t\r2\r27\rq", {EntryKind::team_points, 2}, " 27"},
  };
  for (const auto& c : cases) {
    TestApp s;
    s.league = two_teams();
    press(s.keys, "e" + c.keys);
    EXPECT_TRUE(s.run_from(Step::main_menu)) << c.what;
    EXPECT_EQ(league::entry_text(s.league, c.entry), c.after) << c.what;
    EXPECT_EQ(s.row(2), menu_row_2) << c.what;
  }
}

TEST_F(CorrectionTest, AChangedScoreRecomputesAndShowsTheHandicap) {
  press(t.keys, "smi\r44\r");
  EXPECT_TRUE(t.run_from(Step::correct_entries));
  league::League expected = two_teams();
  expected.roster.score[1][20] = "44";
  league::update_handicap(expected, 1);
  EXPECT_EQ(t.league.roster.handicap[1], expected.roster.handicap[1]);
  EXPECT_NE(t.league.roster.handicap[1], "14.42");
  EXPECT_EQ(t.row(5), "    1        SMITH JOHN       93   89   86   44        12          9");
  EXPECT_EQ(t.row(13), "           95     90     85     99     87     91     93     89     86     44");
  EXPECT_EQ(t.row(19), "                              PLAYERS NEW RATING   9");
  EXPECT_EQ(t.bg(19).substr(29, 20), std::string(20, '3'));
  EXPECT_EQ(t.bg(19).substr(49, 3), "000");
}

TEST_F(CorrectionTest, ARefusedValueSaysWhyAndEscTakesTheFieldBack) {
  const struct {
    std::string keys;  // from the question to the field, then the typed value
    int row;           // the field's row
    const char* refused_row;
    const char* row_before;
    const char* message;
  } cases[] = {
      {"smi\r4X", 13, "           95     90     85     99     87     91     93     89     86     4X",
       "           95     90     85     99     87     91     93     89     86     94",
       "                      A SCORE IS A NUMBER, 0 FOR NO SCORE"},
      {"smi\r" + down + "TEN", 15, "  POINTS TO DATE    TEN", "  POINTS TO DATE    12",
       "                          THE POINTS MUST BE A NUMBER"},
      {"smi\r" + down + down + down + "3", 17, "  TEAM NO. OR S     3", "  TEAM NO. OR S     1",
       "                   A TEAM IS S OR A WHOLE NUMBER FROM 1 TO 2"},
  };
  for (const auto& c : cases) {
    TestApp s;
    s.league = two_teams();
    const std::string before = league::format_league(s.league);
    // Neither Enter nor a key that moves on takes it; the field keeps what was typed.
    press(s.keys, c.keys + "\r\t");
    EXPECT_TRUE(s.run_from(Step::correct_entries));
    EXPECT_EQ(s.row(c.row), c.refused_row);
    EXPECT_EQ(s.row(19), c.message);
    EXPECT_NE(s.bg(19).find('3'), std::string::npos) << "a refusal stands out";
    EXPECT_EQ(league::format_league(s.league), before);

    // Esc takes the field back to what it was, and the message goes; a second Esc leaves.
    TestApp back;
    back.league = two_teams();
    press(back.keys, c.keys + "\r\x1b");
    EXPECT_TRUE(back.run_from(Step::correct_entries));
    EXPECT_EQ(back.row(c.row), c.row_before);
    EXPECT_EQ(back.row(19), "");
    TestApp gone;
    gone.league = two_teams();
    press(gone.keys, "e" + c.keys + "\r\x1b\x1b");
    EXPECT_TRUE(gone.run_from(Step::main_menu));
    EXPECT_EQ(gone.row(2), menu_row_2);
    EXPECT_EQ(league::format_league(gone.league), before);
  }

  // The questions say why as well.
  for (const auto& [typed, message] : std::vector<std::pair<std::string, std::string>>{
           {"x\r", "                  NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM"},
           {"t\r3\r", "                  A TEAM NUMBER IS A WHOLE NUMBER FROM 1 TO 2"},
       }) {
    TestApp s;
    s.league = two_teams();
    press(s.keys, typed);
    EXPECT_TRUE(s.run_from(Step::correct_entries));
    EXPECT_EQ(s.row(9), message);
    EXPECT_EQ(s.row(7).substr(0, 20), std::string(20, ' ')) << "asked again";
  }
}

TEST_F(CorrectionTest, LeavingBringsTheMainMenuBackExactlyAsItWas) {
  // The player listing's answer stays on row 25 below the main menu.
  const auto menu_after = [](const std::string& keys) {
    auto m = std::make_unique<TestApp>();
    m->league = two_teams();
    press(m->keys, "3" + std::string("2\r") + keys);
    EXPECT_TRUE(m->run_from(Step::main_menu)) << keys;
    return m;
  };
  const auto held = menu_after("");
  const TestApp& before = *held;
  ASSERT_EQ(before.row(25), "                              ENTER YOUR CHOICE? 2");
  ASSERT_EQ(before.row(2), menu_row_2);
  for (const std::string& leave : {
           std::string("eq\r"),             // Q at the question
           std::string("et\rQ\r"),          // Q at the team number
           std::string("esmi\rq"),          // Q on a field
           std::string("esmi\r\x1b"),       // Esc with nothing typed
           std::string("esmi\r4\x1b\x1b"),  // Esc takes back what was typed, then leaves
           std::string("et\r1\rQ"),
           std::string("et\r1\r5\x1b\x1b"),
       }) {
    const auto shown = menu_after(leave);
    const TestApp& after = *shown;
    for (int r = 1; r <= console::screen_rows; ++r) {
      EXPECT_EQ(after.row(r), before.row(r)) << leave << " row " << r;
      EXPECT_EQ(after.fg(r), before.fg(r)) << leave << " row " << r;
      EXPECT_EQ(after.bg(r), before.bg(r)) << leave << " row " << r;
    }
    EXPECT_EQ(league::format_league(after.league), league::format_league(before.league)) << leave;
  }
}

TEST_F(CorrectionTest, CorrectedValuesReachTheListingThePrintoutAndTheSave) {
  t.files.files[league::league_file_name] = league::format_league(t.league);
  const std::string file_before = t.files.files[league::league_file_name];
  // The newest score and the team's points put right, then team 1 listed.
  press(t.keys,
        "esmi\r44\rqet\r1\r30\rq7"
        "1\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.row(6), "                    9        SMITH JOHN        0       44");
  EXPECT_EQ(t.row(10), "                            TEAM PTS. TO DATE-  30");

  // The statistics printout, the save, then the weekly sheet with team 1's line-up from its
  // listing.
  press(t.keys,
        "\rspr"
        "xs");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_NE(t.port.bytes.find("86 44 ,POINTS-12,HDCP- 9 \r\n"), std::string::npos) << t.port.bytes;
  league::League saved;
  league::parse_league(t.files.files[league::league_file_name], saved);
  EXPECT_EQ(saved.roster.score[1][20], "44");
  EXPECT_EQ(saved.roster.handicap[1], t.league.roster.handicap[1]);
  EXPECT_EQ(saved.teams.team_points[1], "30");
  t.port.bytes.clear();
  press(t.keys,
        "rPy"
        "JUNE 3\r"
        "s"
        "1\r2\r");
  EXPECT_TRUE(t.run_from(Step::exit_routine));
  EXPECT_NE(t.port.bytes.find("    9   SMITH JOHN         0      44 "), std::string::npos) << t.port.bytes;
  EXPECT_NE(t.port.bytes.find("\r\n          TEAM PTS. TO DATE-  30 "), std::string::npos) << t.port.bytes;

  // Without the save, X drops them.
  TestApp dropped;
  dropped.files.files[league::league_file_name] = file_before;
  press(dropped.keys, "9esmi\r44\rqxx");
  EXPECT_FALSE(dropped.run_program());
  EXPECT_EQ(dropped.files.files[league::league_file_name], file_before);
}

}  // namespace
}  // namespace fairwick::roster
