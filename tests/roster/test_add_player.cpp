// Adding players: the screen, refused names, the end of the flow, a full roster, and the add
// flow of the team listing.
#include <gtest/gtest.h>

#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "storage/league_file.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;
using testing::type_record;

// The small league holds two players, so the first one added in these tests is number 3.
struct AddPlayerTest : testing::SmallLeagueTest {};

// Four names are refused in turn: one that begins with a digit, an empty one, one of blanks only
// and one that begins with a full stop. The script then runs out at the fifth prompt.
TEST_F(AddPlayerTest, TheScreenAndRefusedNames) {
  t.keys.add("4");
  t.keys.type("3RD\r\r  \r.dot\r");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  expect_rows(t, 1,
              {
                  "                              ADD PLAYER TO LIST",
                  "                   ****************************************",
                  "                        WHEN YOU WISH TO END NEW ENTRIES",
                  "",
                  "                                   TYPE END",
              });
  // The coloured block is ten cells wide, the eight letters of TYPE END with one blank on either
  // side. Row 6 is checked to show that the colour ends with it.
  EXPECT_EQ(t.bg(5).substr(34, 10), std::string(10, '3'));
  EXPECT_EQ(t.fg(5).substr(34, 10), std::string(10, '0'));
  EXPECT_EQ(t.bg(6), std::string(80, '0'));
  // PLAYER NO. 3 stands there once and only the name prompt repeats, so a refused name does not
  // use up a number.
  expect_rows(t, 6,
              {
                  "  PLAYER NO. 3",
                  " PLAYER NAME? 3RD",
                  " PLAYER NAME?",
                  " PLAYER NAME?",
                  " PLAYER NAME? .dot",
                  " PLAYER NAME?",
              });
  EXPECT_EQ(t.console.screen().colours(), console::normal_colours);
}

TEST_F(AddPlayerTest, PlayersUntilEnd) {
  // The whole league is compared in its file form, so a changed count or a half-entered player
  // would show as well as a changed name.
  const std::string before = league::format_league(t.league);
  for (const std::string end : {"end", "END"}) {
    TestApp s;
    league::parse_league(fairwick::testing::small_league_file, s.league);
    s.keys.add("4");
    // The end word comes as the very first name, when a slot for player 3 has been started; the
    // league must still come out as it was.
    s.keys.type(end + "\r");
    EXPECT_TRUE(s.run_from(Step::main_menu));
    EXPECT_EQ(s.row(2), "                        FAIRWICK") << end;
    EXPECT_EQ(league::format_league(s.league), before) << end;
  }

  // Lower case is taken and upper-cased; "End" is a name; a quoted comma stays in the name.
  t.keys.add("4");
  // Each name is followed by a full record from type_record. Only "end" and "END" close the
  // entries, so "End" is taken as a player and stored as END.
  t.keys.type("smith\r");
  type_record(t.keys, "3");
  t.keys.type("End\r");
  type_record(t.keys, "S");
  t.keys.type("\"ROE, RAY\"\r");
  type_record(t.keys, "4");
  // After the end word the main menu takes the remaining keys, which lead to the saved file read
  // below.
  t.keys.type("end\rXs");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  const std::string saved = t.files.files[league::league_file_name];
  // Reading the saved file back, not t.league, shows that the names survive both the writing and
  // the reading.
  league::League back;
  league::parse_league(saved, back);
  ASSERT_EQ(back.players(), 5);
  EXPECT_EQ(back.roster.player_name[2], "JONES AL");
  EXPECT_EQ(back.roster.player_name[3], "SMITH");
  EXPECT_EQ(back.roster.player_name[4], "END");
  EXPECT_EQ(back.roster.player_name[5], "ROE, RAY");
  EXPECT_EQ(back.roster.team_no[4], "S");
  // The 16 empty answers fill slots 1 to 16, so the first typed score, 90, lands in slot 17 and
  // the last, 87, in slot 20.
  EXPECT_EQ(back.roster.score[5][17], "90");
  EXPECT_EQ(back.roster.total_points[5], "0");
  // The handicap was never typed: it is worked out from the scores when the record is entered.
  EXPECT_EQ(back.roster.handicap[5], "12.5");
  // The quotes must be written to the file too, or the comma in the name would split it into two
  // fields.
  EXPECT_NE(saved.find("\r\n\"ROE, RAY\",0,"), std::string::npos) << saved;
}

// add_players is called directly here, so the end of the script at the fourth player's name
// arrives as an exception.
TEST_F(AddPlayerTest, EachPlayerOnACleanScreen) {
  t.keys.type("smith\r");
  type_record(t.keys, "3");
  EXPECT_THROW(add_players(t.app), fairwick::testing::ScriptEnded);
  // The second screen leaves out the title and its line of stars: the notice on ending moves up
  // from row 3 to row 1, while TYPE END stays on row 5.
  EXPECT_EQ(t.row(1), "                        WHEN YOU WISH TO END NEW ENTRIES");
  expect_rows(t, 5,
              {
                  "                                   TYPE END",
                  "  PLAYER NO. 4",
                  " PLAYER NAME?",
              });
  // Two players were loaded, one was completed and one is waiting for a name, which makes four.
  EXPECT_EQ(t.league.players(), 4) << "the slot being typed counts until END";
}

TEST_F(AddPlayerTest, AFullRoster) {
  t.league = fairwick::testing::full_league();
  // All 100 slots are filled, but a count of 99 leaves room for exactly one more, who takes slot
  // 100.
  t.league.roster.player_count = 99;
  t.keys.type("last\r");
  type_record(t.keys, "S");
  t.keys.add("x");
  EXPECT_EQ(add_players(t.app), Step::main_menu);
  EXPECT_EQ(t.league.players(), 100);
  EXPECT_EQ(t.league.roster.player_name[100], "LAST");
  EXPECT_EQ(t.row(1), "      SORRY, THE FILE IS FULL");  // where the next player would have begun
  EXPECT_EQ(t.row(2), "   TYPE M TO RETURN TO MAIN MENU");
  // The message waits for one key and takes it, so the "x" must be gone.
  EXPECT_TRUE(t.keys.empty());

  // With no room from the start, the message comes without a name being asked for; the only key in
  // the script is the one that answers it.
  TestApp full;
  full.league = fairwick::testing::full_league();
  full.keys.add("\r");
  EXPECT_EQ(add_players(full.app), Step::main_menu);
  EXPECT_EQ(full.league.roster.player_count, 100);
  EXPECT_EQ(full.row(3), "      SORRY, THE FILE IS FULL");

  // A count that only rounds to 100 is full too: no player goes past slot 100.
  TestApp nearly;
  nearly.league = fairwick::testing::full_league();
  nearly.league.roster.player_count = 99.6f;
  nearly.keys.add("m");
  EXPECT_EQ(add_players(nearly.app), Step::main_menu);
  EXPECT_EQ(nearly.row(3), "      SORRY, THE FILE IS FULL");
}

// This entry takes a single player without waiting for the end word, then goes on to the listing
// by itself.
TEST_F(AddPlayerTest, FromTheTeamListingOnePlayerThenTheReview) {
  t.keys.type("new\r");
  type_record(t.keys, "2");
  EXPECT_TRUE(t.run_from(Step::add_one_player));
  EXPECT_EQ(t.row(1), "    NO.       PLAYER NAME           SCORES            PTS         HDCP");
  // Of the twenty slots the row shows the four newest, here the four that type_record entered.
  EXPECT_EQ(t.row(5), "    3        NEW              90   88   85   87        0           12");
  EXPECT_EQ(t.row(7), "                                END OF FILE");
  EXPECT_EQ(t.row(8), "   TYPE 1 TO RE-DO PLAYER LIST");
  EXPECT_EQ(t.league.roster.handicap[2], "5.011998") << "the review recomputed every handicap";

  // The same entry again, this time answering the listing's question with 2, which leads to the
  // main menu and keeps the new player.
  TestApp s;
  league::parse_league(fairwick::testing::small_league_file, s.league);
  s.keys.type("new\r");
  type_record(s.keys, "2");
  s.keys.type("2\r");
  EXPECT_TRUE(s.run_from(Step::add_one_player));
  EXPECT_EQ(s.row(2), "                        FAIRWICK");
  EXPECT_EQ(s.league.players(), 3);
}

}  // namespace
}  // namespace fairwick::roster
