// The lowest net scores: the bands, the order, the line, and the way back.
#include <gtest/gtest.h>

#include <utility>

#include "roster/roster.hpp"
#include "roster/roster_fixtures.hpp"
#include "support/expect_rows.hpp"
#include "support/harness.hpp"

namespace fairwick::roster {
namespace {

using app::Step;
using fairwick::testing::TestApp;

// A row with each text starting at its column.
std::string row_of(const std::vector<std::pair<int, std::string>>& items) {
  // Items must come in rising column order: resize pads a short row, but it would cut off the end
  // of a text that runs past the next column.
  std::string row;
  for (const auto& [col, text] : items) {
    row.resize(static_cast<std::size_t>(col - 1), ' ');
    row += text;
  }
  return row;
}

// The handicap and the net score as printed numbers, with their sign positions.
std::string net_line(int p, const std::string& name, const std::string& score, const std::string& h,
                     const std::string& net) {
  // The number starts at 23 and the net at 49, both with a blank for the sign. A handicap brings
  // its own sign position, so "80" and " 10" are printed as "80   10".
  return row_of({{23, " " + std::to_string(p)}, {27, name}, {40, score + "  " + h}, {49, net}});
}

// The net is the score less the handicap rounded down to a whole number. For 18 holes the nets
// listed here run from 66 to 72, both ends included; 65 and 73 fall outside. FOX lies inside the
// band at 70.5 but is not listed, as his net is not whole.
TEST(LowestNet, EighteenHolesInOrderOfNetScore) {
  TestApp t;
  auto& lg = t.league;
  lg = testing::empty_league(18);
  testing::add_player(lg, "ABLE", {"80"}, "10.2");   // 70
  testing::add_player(lg, "BAKER", {"80"}, "12.6");  // 68
  testing::add_player(lg, "CHASE", {"77"}, "12");    // 65
  testing::add_player(lg, "DOVE", {"85"}, "12");     // 73
  testing::add_player(lg, "EVANS", {"81"}, "11.9");  // 70
  testing::add_player(lg, "FOX", {"80.5"}, "10");    // 70.5
  testing::add_player(lg, "GRAY", {""}, "4");        // -4
  testing::add_player(lg, "HILL", {"84"}, "12");     // 72
  // Rounding goes down and not towards zero: -2.5 becomes -3, and 66 + 3 gives 69.
  testing::add_player(lg, "IVES", {"66"}, "-2.5");   // 69
  testing::add_player(lg, "JAY", {"X"}, "-66");      // 66, the score text reads as 0
  EXPECT_TRUE(t.run_from(Step::lowest_net_scores));
  expect_rows(t, 1,
              {
                  "",
                  "                             LOWEST NET SCORES",
                  "                   ****************************************",
                  "",
              });
  EXPECT_EQ(t.row(5), net_line(10, "JAY", "X", "-66", " 66"));
  // Written out in full, so that one row does not depend on net_line.
  EXPECT_EQ(t.row(6), "                       2  BAKER        80   12   68");
  EXPECT_EQ(t.row(7), net_line(9, "IVES", "66", "-3", " 69"));
  EXPECT_EQ(t.row(8), net_line(1, "ABLE", "80", " 10", " 70"));
  // ABLE and EVANS both have 70, and equal nets keep the order of the roster.
  EXPECT_EQ(t.row(9), net_line(5, "EVANS", "81", " 11", " 70"));
  EXPECT_EQ(t.row(10), net_line(8, "HILL", "84", " 12", " 72"));
  EXPECT_EQ(t.row(11), "");
  EXPECT_EQ(t.row(12), "                              PRESS ENTER?");
}

// The digits in a name are the player's net, such as 78 - 10 = 68 for B68. Nine holes list 30 and
// 36 but not 25 or 37. A size that is neither 18 nor 9 lists both bands, and 37 and 65 between
// them still stay out.
TEST(LowestNet, TheBandsOfTheLeagueSize) {
  const struct {
    float holes;
    std::vector<std::string> listed;
  } cases[] = {{18, {"B68"}}, {9, {"A30", "C36"}}, {0, {"A30", "C36", "B68"}}, {27, {"A30", "C36", "B68"}}};
  for (const auto& c : cases) {
    TestApp t;
    t.league = testing::empty_league(c.holes);
    testing::add_player(t.league, "B68", {"78"}, "10");
    testing::add_player(t.league, "A30", {"40"}, "10");
    testing::add_player(t.league, "Z25", {"35"}, "10");
    testing::add_player(t.league, "C36", {"46"}, "10");
    testing::add_player(t.league, "Z37", {"47"}, "10");
    testing::add_player(t.league, "Z65", {"75"}, "10");
    EXPECT_TRUE(t.run_from(Step::lowest_net_scores));
    for (std::size_t i = 0; i < c.listed.size(); ++i) {
      // The name starts at column 27, which is index 26. On a row too short for that, substr
      // throws, so a missing line fails the test too.
      EXPECT_EQ(t.row(5 + static_cast<int>(i)).substr(26, 3), c.listed[i]) << c.holes;
    }
    // The empty row after the last expected name shows that no Z player was added.
    EXPECT_EQ(t.row(5 + static_cast<int>(c.listed.size())), "") << c.holes;
  }
}

// With nobody to list, the prompt comes on row 6, straight after one empty line.
TEST(LowestNet, EmptyRosterAndALongName) {
  TestApp t;
  t.league = testing::empty_league();
  EXPECT_TRUE(t.run_from(Step::lowest_net_scores));
  expect_rows(t, 4,
              {
                  "",
                  "",
                  "                              PRESS ENTER?",
              });

  TestApp l;
  l.league = testing::empty_league();
  testing::add_player(l.league, "FOURTEEN CHARS", {"80"}, "10");
  EXPECT_TRUE(l.run_from(Step::lowest_net_scores));
  // Fourteen characters from column 27 end in column 40, where the score should start, so the
  // score and the net move to the same columns of the next row.
  EXPECT_EQ(l.row(5), row_of({{23, " 1"}, {27, "FOURTEEN CHARS"}}));
  EXPECT_EQ(l.row(6), row_of({{40, "80   10"}, {49, " 70"}}));
}

TEST(LowestNet, EveryAnswerLeadsToTheMainMenu) {
  // "x" is not a number and is asked again, which is why it needs a second Enter to get out.
  for (const std::string typed : {"\r", "100\r", "7\r", "x\r\r"}) {
    TestApp t;
    t.league = testing::empty_league();
    t.keys.type(typed);
    EXPECT_EQ(lowest_net_scores(t.app), Step::main_menu) << typed;
    EXPECT_TRUE(t.keys.empty());
    EXPECT_EQ(t.row(2), "") << "the screen is cleared";
  }
  TestApp t;
  t.league = testing::empty_league();
  t.keys.type("x\r");
  EXPECT_TRUE(t.run_from(Step::lowest_net_scores));
  // The script ends at the repeated question, so the screen is not cleared and the refusal can
  // still be read.
  EXPECT_EQ(t.row(8), "Redo from start");
}

}  // namespace
}  // namespace fairwick::roster
