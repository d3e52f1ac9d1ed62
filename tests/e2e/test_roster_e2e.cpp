// The roster commands in the real program: a player added, found, given a score and points,
// his handicap recomputed, the listing, and the league saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/pty_session.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

// Runs one session of the program in a pseudo-terminal, over a league file written to a temporary
// directory. Each step starts from the screen the step before it left, so the order of the keys
// matters, and a key is sent once the expected text has been waited for. After the program exits,
// the file it saved is parsed and compared with what the screens showed.
std::vector<std::string> program_args() { return {FAIRWICK_BINARY, "--printer", "printer.txt"}; }

// The first row that holds `text`, or 0.
int row_with(const PtySession& s, const std::string& text) {
  // Terminal rows count from 1, which leaves 0 free to mean not found.
  for (int r = 1; r <= 25; ++r) {
    if (s.row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

::testing::AssertionResult shows(PtySession& s, const std::string& text) {
  // For text whose row is not fixed: the screen is searched again until the text turns up or the
  // wait gives up.
  if (s.wait_for([&] { return row_with(s, text) != 0; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.dump();
}

TEST(Roster, AddFindScorePointsHandicapAndListing) {
  fairwick::testing::TempDir dir;
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << fairwick::testing::small_league_file;
  PtySession s(program_args(), dir.path.string());
  ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
  s.send("9");
  ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();

  // A new player at number 3; END ends the flow.
  s.send("4");
  ASSERT_TRUE(s.wait_for_text(1, 31, "ADD PLAYER TO LIST")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(6, 1, "  PLAYER NO. 3 ")) << s.dump();
  s.send("newman\r");
  ASSERT_TRUE(shows(s, "(MIN. FOUR BEGINNING AT #17)"));
  // Sixteen empty entries pass over scores 1 to 16, so the four typed scores land in 17 to 20.
  s.send(std::string(16, '\r') + "90\r88\r85\r87\r");
  ASSERT_TRUE(shows(s, "TEAM NO. OR S FOR SUB? "));
  s.send("2\r");
  // The prompt for number 4 shows that player 3 was accepted before END is typed.
  ASSERT_TRUE(s.wait_for_text(6, 1, "  PLAYER NO. 4 ")) << s.dump();
  s.send("END\r");
  ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();

  // Found by the beginning of his name, shown with the result menu.
  s.send("2");
  ASSERT_TRUE(s.wait_for_text(1, 31, " SEARCH FOR PLAYER ")) << s.dump();
  s.send("newm\r");
  ASSERT_TRUE(s.wait_for_text(7, 1, "    3        NEWMAN           90   88   85   87        0           12 "))
      << s.dump();
  ASSERT_TRUE(s.wait_for_text(15, 28, "(A) ADD NEW SCORE TO PLAYER")) << s.dump();

  // A new score, then the points and the handicap.
  s.send("a");
  ASSERT_TRUE(s.wait_for_text(1, 28, " ADD NEW SCORE TO PLAYER ")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(12, 34, "<Q> TO ESCAPE")) << s.dump();
  s.send("79\r");
  // The new score goes in last and the older ones move down a place, so 90 leaves the four shown.
  // The handicap stays 12 until U is pressed.
  ASSERT_TRUE(s.wait_for_text(3, 1, "    3        NEWMAN           88   85   87   79        0           12 "))
      << s.dump();
  ASSERT_TRUE(s.wait_for_text(13, 27, "E   ENTER POINTS")) << s.dump();
  s.send("E");
  ASSERT_TRUE(s.wait_for_text(15, 31, "ENTER POINTS ? ")) << s.dump();
  s.send("3\r");
  ASSERT_TRUE(s.wait_for_text(3, 1, "    3        NEWMAN           88   85   87   79        3           12 "))
      << s.dump();
  s.send("U");
  ASSERT_TRUE(s.wait_for_text(2, 30, " PLAYERS NEW RATING ")) << s.dump();
  // Offset 29 is column 30, and 20 is the length of the heading with its blanks.
  EXPECT_EQ(s.bg(2).substr(29, 20), std::string(20, '3'));
  ASSERT_TRUE(s.wait_for_text(6, 1, "    3        NEWMAN           88   85   87   79        3           10 "))
      << s.dump();

  // The listing follows the score screen; its prompt stands on row 25.
  s.send("R");
  ASSERT_TRUE(s.wait_for_text(25, 31, "ENTER YOUR CHOICE? ")) << s.dump();
  EXPECT_NE(row_with(s, "    1        SMITH JOHN       93   89   86   94        12          14"), 0)
      << s.dump();
  EXPECT_NE(row_with(s, "    3        NEWMAN           88   85   87   79        3           10"), 0)
      << s.dump();
  EXPECT_NE(row_with(s, "                                END OF FILE"), 0) << s.dump();
  EXPECT_NE(row_with(s, "                         TYPE (1) TO REVIEW PLAYER LIST"), 0) << s.dump();
  s.send("2\r");
  ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();
  // The main menu is drawn without clearing row 25, so the listing's prompt and the typed 2 are
  // still there.
  EXPECT_EQ(s.text(25, 31, 20), "ENTER YOUR CHOICE? 2");

  // Saved and read back.
  s.send("x");
  ASSERT_TRUE(s.wait_for_text(2, 32, " EXIT ROUTINE ")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.wait_for_text(10, 24, "CURRENT DATA HAS BEEN SAVED")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(2, 32, " EXIT ROUTINE ")) << s.dump();
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
  league::League back;
  league::parse_league(fairwick::testing::file_contents(dir.path / "LEAGDAT"), back);
  // Two players from the file and the new one; the checks below index player 3, so a wrong count
  // stops here.
  ASSERT_EQ(back.players(), 3);
  EXPECT_EQ(back.roster.player_name[3], "NEWMAN");
  // The 90 typed as score 17 moved to 16 when 79 took place 20.
  EXPECT_EQ(back.roster.score[3][16], "90");
  EXPECT_EQ(back.roster.score[3][20], "79");
  EXPECT_EQ(back.roster.team_no[3], "2");
  EXPECT_EQ(back.roster.total_points[3], "3");
  // Only the whole part is compared, as the saved handicap carries decimals that the listing does
  // not show.
  EXPECT_EQ(back.roster.handicap[3].text().substr(0, 3), "10.");
}

}  // namespace
}  // namespace fairwick::e2e
