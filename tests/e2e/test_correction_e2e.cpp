// Mistakes put right in the real program: a mistyped score and a team's week added twice,
// corrected on the correction screen and saved, give the league file that the right values
// typed in the first place give.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;

// The first row that holds `text`, or 0.
int row_with(const PtySession& s, const std::string& text) {
  for (int r = 1; r <= s.rows(); ++r) {
    if (s.row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

::testing::AssertionResult shows(PtySession& s, const std::string& text) {
  if (s.wait_for([&] { return row_with(s, text) != 0; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.dump();
}

// Runs the program on a copy of the demo league, types the week's entries with `entries`, then
// saves and leaves; returns the league file written.
std::string week_saved(const std::function<void(PtySession&)>& entries) {
  TempDir dir;
  std::filesystem::copy_file(std::filesystem::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT",
                             dir.path / "LEAGDAT");
  {
    PtySession s({FAIRWICK_BINARY, "--printer", "printer.txt"}, dir.path.string());
    EXPECT_TRUE(shows(s, " FAIRWICK "));
    s.send("9");  // past the title
    EXPECT_TRUE(shows(s, " ENTER YOUR CHOICE "));
    entries(s);
    EXPECT_TRUE(shows(s, " ENTER YOUR CHOICE "));
    s.send("x");
    EXPECT_TRUE(shows(s, "X) EXIT THE PROGRAM"));
    s.send("s");
    EXPECT_TRUE(shows(s, "CURRENT DATA HAS BEEN SAVED"));
    EXPECT_TRUE(shows(s, "X) EXIT THE PROGRAM"));
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  return file_contents(dir.path / "LEAGDAT");
}

// BAKER TOM's new score with 3 points, his handicap recomputed; `score` is what is typed.
void new_score(PtySession& s, const std::string& score, bool update_handicap) {
  s.send("5");
  ASSERT_TRUE(shows(s, " SEARCH FOR PLAYER "));
  s.send("baker\r");
  ASSERT_TRUE(shows(s, "INPUT NEW ROUND SCORE.?"));
  s.send(score + "\r");
  ASSERT_TRUE(shows(s, "E   ENTER POINTS"));
  if (update_handicap) {
    s.send("u");
    ASSERT_TRUE(shows(s, " PLAYERS NEW RATING "));
  }
  s.send("e3\r");
  ASSERT_TRUE(shows(s, "    2        BAKER TOM        84   82   88   " + score.substr(0, 2)));
  s.send("m");
}

// Team 1 listed and its week added to its points to date `times` times.
void team_points(PtySession& s, int times) {
  s.send("7");
  ASSERT_TRUE(shows(s, "DISPLAY TEAM AND HDCP."));
  s.send("1\r");
  for (int i = 0; i < times; ++i) {
    ASSERT_TRUE(shows(s, "ENTER FOR MAIN MENU"));
    s.send("u");
  }
  ASSERT_TRUE(shows(s, "TEAM PTS. TO DATE-  " + std::string(times == 1 ? "52.5" : "55.5")));
  s.send("\r");
}

TEST(Correction, AMistypedScoreAndADoubledUpdatePutRight) {
  const std::string right = week_saved([](PtySession& s) {
    new_score(s, "84", true);
    team_points(s, 1);
  });

  const std::string corrected = week_saved([](PtySession& s) {
    new_score(s, "8", false);  // 84 meant
    team_points(s, 2);
    ASSERT_TRUE(shows(s, " ENTER YOUR CHOICE "));

    s.send("e");
    ASSERT_TRUE(shows(s, "PLAYER NAME OR T?"));
    s.send("baker\r");
    ASSERT_TRUE(shows(s, "SCORES, OLDEST FIRST: #20 IS THE NEWEST"));
    s.send("84\r");  // the cursor starts on the newest score
    ASSERT_TRUE(shows(s, " PLAYERS NEW RATING "));
    ASSERT_TRUE(shows(s, "    2        BAKER TOM        84   82   88   84"));
    s.send("q");
    ASSERT_TRUE(shows(s, " ENTER YOUR CHOICE "));

    s.send("e");
    ASSERT_TRUE(shows(s, "PLAYER NAME OR T?"));
    s.send("t\r");
    ASSERT_TRUE(shows(s, "ENTER TEAM NO.?"));
    s.send("1\r");
    ASSERT_TRUE(shows(s, "TEAM PTS. TO DATE-   55.5"));
    s.send("52.5\r");
    s.send("q");
  });

  EXPECT_NE(right.find(" 52.5,"), std::string::npos) << right;
  EXPECT_EQ(corrected, right);
}

}  // namespace
}  // namespace fairwick::e2e
