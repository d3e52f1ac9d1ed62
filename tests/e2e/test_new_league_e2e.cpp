// fairwick --new-league as a user runs it: the empty league appears as LEAGDAT, an existing
// league is never replaced, and the program then starts on the new file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;

// The reference for the bytes that --new-league must write: the test holds no copy of its own, so
// a change to the new league's format has to reach this example too.
std::string example_new_league() {
  return file_contents(std::filesystem::path(FAIRWICK_EXAMPLES) / "new" / "LEAGDAT");
}

// Searches all the output recorded so far, not the screen as it stands; the tests call it after
// wait_exit, when the message can no longer be still on its way.
bool says(const PtySession& s, const std::string& text) {
  return s.transcript().find(text) != std::string::npos;
}

TEST(NewLeagueOption, WritesTheEmptyLeagueAndTheProgramStartsOnIt) {
  const LeagueDir dir(std::nullopt);
  {
    PtySession s({FAIRWICK_BINARY, "--new-league"}, dir.path().string());
    ASSERT_EQ(s.wait_exit(), 0) << s.transcript();
    EXPECT_TRUE(says(s, "wrote an empty league to LEAGDAT")) << s.transcript();
  }
  const std::string written = dir.league();
  // Without this check, an empty example and an empty LEAGDAT would compare equal and the test
  // would pass.
  ASSERT_FALSE(example_new_league().empty());
  EXPECT_EQ(written, example_new_league());

  PtySession s({FAIRWICK_BINARY, "--printer", "printer.txt"}, dir.path().string());
  ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
  s.send("9");  // ends the title; the menu ignores it
  ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();
  EXPECT_EQ(s.text(9, 26, 37), "1) START A NEW LEAGUE AND PLAYER LIST");
  s.send("X");
  ASSERT_TRUE(s.wait_for_text(2, 32, " EXIT ROUTINE ")) << s.dump();
  // The first X only opens the exit routine; this second one, sent once that screen is up, leaves
  // without saving, so LEAGDAT must still hold the bytes written above.
  s.send("X");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(dir.league(), written);
}

TEST(NewLeagueOption, RefusesAnExistingLeagueAndLeavesItAsItWas) {
  const LeagueDir dir;  // a league with two players
  const std::string before = dir.league();
  PtySession s({FAIRWICK_BINARY, "--new-league"}, dir.path().string());
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(says(s, "LEAGDAT exists already")) << s.transcript();
  EXPECT_EQ(dir.league(), before);
}

TEST(NewLeagueOption, IsNamedWhenTheProgramEndsForWantOfALeagueFile) {
  const LeagueDir dir(std::nullopt);
  PtySession s({FAIRWICK_BINARY, "--printer", "printer.txt"}, dir.path().string());
  ASSERT_TRUE(s.wait_for_text(12, 8, " THE FILE LEAGDAT.")) << s.dump();
  s.send("q");
  // Quitting at this message counts as a normal end, status 0, whereas the refusal to replace a
  // league gives 1.
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(says(s, "fairwick --new-league")) << s.transcript();
}

}  // namespace
}  // namespace fairwick::e2e
