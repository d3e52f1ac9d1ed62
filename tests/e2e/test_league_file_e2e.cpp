// The league file under the real program, against what a hostile user or machine does: a league
// file that is no file, a second FAIRWICK on the same league, kill -9 in the middle of saves, and
// signals that end the program and free the league.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/killed_saves.hpp"
#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"

namespace fairwick::e2e {
namespace {

std::vector<std::string> program_args() { return {FAIRWICK_BINARY, "--printer", "printer.txt"}; }

bool at_title(PtySession& s) { return s.wait_for_text(4, 27, " FAIRWICK "); }

void expect_terminal_restored(PtySession& s) {
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.line_mode());
}

TEST(LeagueFileOnDisk, ALeagueFileThatIsNoFileIsRefusedAndTheProgramEnds) {
  LeagueDir dir(std::nullopt);
  ASSERT_EQ(mkfifo(dir.league_file().c_str(), 0600), 0);  // opened for reading, it would block for good
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(at_title(s)) << s.dump();
  s.send("9");  // pressed during the title: it must not dismiss the message
  ASSERT_TRUE(s.wait_for_text(10, 24, " THE FILE LEAGDAT CANNOT BE USED ")) << s.dump();
  EXPECT_EQ(s.text(12, 17, 46), "LEAGDAT IS A NAMED PIPE, NOT AN ORDINARY FILE.");
  s.pump_for(Millis(300));
  EXPECT_EQ(s.text(10, 24, 33), " THE FILE LEAGDAT CANNOT BE USED ") << "still there";
  s.send("q");
  EXPECT_EQ(s.wait_exit(), 1);
  expect_terminal_restored(s);
  EXPECT_NE(s.transcript().find("LEAGDAT is a named pipe, not a regular file"), std::string::npos);
}

TEST(LeagueFileOnDisk, ASecondFairwickOnTheSameLeagueSaysWhoHasItAndEnds) {
  LeagueDir dir;
  PtySession first(program_args(), dir.path());
  ASSERT_TRUE(at_title(first)) << first.dump();
  PtySession second(program_args(), dir.path());
  EXPECT_EQ(second.wait_exit(), 1);
  EXPECT_FALSE(second.alt_screen());
  EXPECT_NE(second.transcript().find("LEAGDAT is already open in FAIRWICK (process " +
                                     std::to_string(first.pid()) + ")"),
            std::string::npos)
      << second.transcript();
  EXPECT_EQ(second.transcript().find("\x1b[?1049h"), std::string::npos) << "the terminal was never taken";

  // A killed FAIRWICK leaves the league free.
  kill(first.pid(), SIGKILL);
  first.wait_exit();
  PtySession third(program_args(), dir.path());
  EXPECT_TRUE(at_title(third)) << third.dump();
}

// Saves follow one another as fast as keys come ("S" also ends the saved message's pause); a
// kill -9 at a random moment must find LEAGDAT the old file or the new one, byte for byte.
TEST(LeagueFileOnDisk, KillNineDuringSavesLeavesTheOldFileOrTheNew) {
  const std::string old_file = league_a_save_changes();
  const std::string new_file = fairwick::testing::small_league_file;
  SaveKiller killer;
  LeagueDir dir(old_file);
  int saw_new = 0;
  for (int run = 0; run < 30; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    if (run % 2 == 0) dir.write(old_file);  // from time to time the first save must change the file
    ASSERT_TRUE(killer.kill_during_saves(dir, 40));
    const std::string now = dir.league();
    ASSERT_TRUE(now == old_file || now == new_file) << "LEAGDAT is damaged:\n" << now;
    saw_new += now == new_file;
  }
  EXPECT_GT(saw_new, 0) << "no save came through before a kill";

  // The next start removes what the killed saves left behind.
  PtySession s(program_args(), dir.path());
  ASSERT_TRUE(at_title(s)) << s.dump();
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "LEAGDAT" || name == "LEAGDAT.fairwick-lock" || name == "LEAGDAT.history") << name;
  }
  s.send("9xX");
  EXPECT_EQ(s.wait_exit(), 0);
}

// Signals that end the program, also those nobody expects: the terminal is put back and the
// lock goes with the program.
TEST(LeagueFileOnDisk, SignalsThatEndTheProgramRestoreTheTerminalAndFreeTheLeague) {
  for (const int sig : {SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGXFSZ}) {
    SCOPED_TRACE(sig);
    LeagueDir dir;
    PtySession s(program_args(), dir.path());
    ASSERT_TRUE(at_title(s)) << s.dump();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "LEAGDAT.fairwick-lock"));
    kill(s.pid(), sig);
    EXPECT_EQ(s.wait_exit(), 128 + sig);
    expect_terminal_restored(s);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LEAGDAT.fairwick-lock"));
    EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
  }
}

}  // namespace
}  // namespace fairwick::e2e
