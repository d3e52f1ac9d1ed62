// Where a prompt is asked again at the place of an earlier answer (row 25 never scrolls), the
// row shows the answer being typed and nothing of the earlier one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/league_file.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;

// Thirty blanks and 18 characters: the prompt itself begins in column 31 and the text is 48 long.
const std::string choice = "                              ENTER YOUR CHOICE?";

// One run of the program: the step it starts from and the keys it gets before the script ends.
struct Visit {
  app::Next from;
  const char* keys;
};

TEST(AnswerRows, TheListingsChoiceShowsOnlyWhatIsTyped) {
  // Between them the cases reach the prompt again from the listing itself, the main menu and the
  // new-score screen, each time with an earlier answer left on row 25.
  const struct {
    const char* name;
    std::vector<Visit> runs;  // the last one ends waiting at the listing's choice
    std::string row25;
  } cases[] = {
      {"a refused answer, then one key", {{Step::player_listing, "abcdef\rx"}}, choice + " x"},
      {"a refused answer, then Esc", {{Step::player_listing, "abcdef\rx\x1b"}}, choice},
      {"a long refused answer", {{Step::player_listing, "abcdefghijklmnopqrstuvwxyz0123\r"}}, choice},
      {"the listing shown again", {{Step::player_listing, "1\r"}}, choice},
      {"the listing shown again, one key", {{Step::player_listing, "1\r9"}}, choice + " 9"},
      {"the listing from the main menu again",
       {{Step::player_listing, "2\r"}, {Step::main_menu, "3"}},
       choice},
      {"the listing from the new-score screen",
       {{Step::player_listing, "2\r"}, {{Step::add_score, 1}, "Q\rR"}},
       choice},
      {"the new-score screen after a refused answer",
       {{Step::player_listing, "abc\r2\r"}, {{Step::add_score, 1}, "80\rRx"}},
       choice + " x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp t;
    league::parse_league(fairwick::testing::small_league_file, t.league);
    // All runs of a case share one app, so the screen and the league carry over; a fresh app would
    // have no earlier answer to cover.
    for (const Visit& run : c.runs) {
      t.keys.type(run.keys);
      EXPECT_TRUE(t.run_from(run.from));
    }
    EXPECT_EQ(t.row(25), c.row25);
    EXPECT_EQ(t.console.screen().row(), 25);
    // The row text comes without trailing blanks, but one blank follows the prompt. With nothing
    // typed the cursor is at 48 + 2 = 50; after " x" the text is 50 long and the cursor at 51.
    EXPECT_EQ(t.console.screen().col(), static_cast<int>(c.row25.size()) + (c.row25 == choice ? 2 : 1));
  }
}

TEST(AnswerRows, TheBlanksAreInTheColoursOfTheAnswer) {
  TestApp t;
  league::parse_league(fairwick::testing::small_league_file, t.league);
  t.console.locate(25, 1);
  // The row is filled with letters on a coloured ground so that each cell the prompt writes or
  // leaves alone can be told apart.
  t.console.banner(25, 1, std::string(80, 'Z'));
  t.keys.type("2\r");
  EXPECT_TRUE(t.run_from(Step::player_listing));
  // Columns 1 to 30 keep their letters and colour, since the prompt starts at column 31; the other
  // 50 are blanked to the row's end on the normal ground.
  EXPECT_EQ(t.row(25), "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ" + choice.substr(30) + " 2");
  EXPECT_EQ(t.bg(25), std::string(30, '3') + std::string(50, '0'));
}

}  // namespace
}  // namespace fairwick::roster
