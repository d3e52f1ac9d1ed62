// Saves on a real disk that fail at each step in turn, or are cut short by a signal: LEAGDAT is
// always the old file or the new one, byte for byte, the user is told why, and nothing is left
// lying beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/wiring.hpp"
#include "console/cp437.hpp"
#include "console/terminal.hpp"
#include "league/files.hpp"
#include "league/league_file.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;
using league::SaveStep;
namespace fs = std::filesystem;

// Read and saved again, the league file loses the blanks after the league name.
const std::string old_file = [] {
  std::string text = fairwick::testing::small_league_file;
  text.insert(text.find(",TUESDAY"), "   ");
  return text;
}();
const std::string new_file = fairwick::testing::small_league_file;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::string screen_text(const console::Console& c) {
  std::string text;
  for (int r = 1; r <= 25; ++r) text += fairwick::testing::trimmed(c.screen().row_text(r)) + "\n";
  return text;
}

constexpr SaveStep all_steps[] = {SaveStep::create,        SaveStep::write,    SaveStep::sync,
                                  SaveStep::backup,        SaveStep::keep_old, SaveStep::rename,
                                  SaveStep::sync_directory};

TEST(SaveFaults, AFailureAtAnyStepLeavesTheFileAsItWasAndSaysWhy) {
  for (const bool existed : {true, false}) {
    for (const SaveStep step : all_steps) {
      SCOPED_TRACE(::testing::Message()
                   << "step " << static_cast<int>(step) << (existed ? "" : ", no old file"));
      TempDir dir;
      if (existed) std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << old_file;
      const auto before = names_in(dir.path);
      league::DiskStore store(dir.path.string());
      store.fail_at(step, EIO);
      fairwick::testing::ScriptedKeys keys;
      fairwick::testing::MemoryPort port;
      Wiring wired(keys, nullptr, port, store);
      league::parse_league(new_file, wired.league);
      wired.app.backup_before_save = true;
      try {
        save_current_data(wired.app);
        // Without an old file there is nothing to keep, so those steps are never reached.
        EXPECT_TRUE(!existed && (step == SaveStep::backup || step == SaveStep::keep_old));
        EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), new_file);
        continue;
      } catch (const fairwick::testing::ScriptEnded&) {
        // The notice waits for a key.
      }
      const std::string shown = screen_text(wired.console);
      EXPECT_NE(shown.find("THE DATA COULD NOT BE SAVED"), std::string::npos) << shown;
      EXPECT_NE(shown.find(console::upper_case(std::strerror(EIO))), std::string::npos) << shown;
      EXPECT_EQ(names_in(dir.path), before);
      if (existed) {
        EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), old_file);
      }
    }
  }
}

TEST(SaveFaults, ALongReasonIsShownWholeOnMoreLines) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << old_file;
  league::DiskStore store(dir.path.string());
  store.fail_at(SaveStep::keep_old, EROFS);
  fairwick::testing::ScriptedKeys keys;
  fairwick::testing::MemoryPort port;
  Wiring wired(keys, nullptr, port, store);
  EXPECT_THROW(save_current_data(wired.app), fairwick::testing::ScriptEnded);
  auto row = [&](int r) { return fairwick::testing::trimmed(wired.console.screen().row_text(r)); };
  EXPECT_EQ(row(12), "                   THE FILE LEAGDAT HAS BEEN LEFT AS IT WAS.");
  EXPECT_EQ(row(13), "                   CANNOT KEEP THE OLD LEAGDAT WHILE SAVING: READ-ONLY FILE");
  EXPECT_EQ(row(14), "                   SYSTEM");
  EXPECT_EQ(row(16), "                                  PRESS ANY KEY");
}

// A signal that ends the program in the middle of a save: its files are removed on the way out
// with the lock file, and LEAGDAT is whole.
TEST(SaveFaults, ASignalDuringASaveLeavesNothingBehind) {
  for (const SaveStep step :
       {SaveStep::write, SaveStep::backup, SaveStep::rename, SaveStep::sync_directory}) {
    SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step));
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << old_file;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(90);
      const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
      if (slave < 0) ::_exit(91);
      league::DiskStore store(dir.path.string());
      league::LeagueLock lock = store.lock("LEAGDAT");
      console::set_exit_cleanup(&league::remove_unfinished_save);
      console::Terminal terminal(slave, slave);
      store.interrupt_at(step, [] { std::raise(SIGTERM); });
      league::League lg;
      league::parse_league(new_file, lg);
      league::save_league(lg, store, true);
      ::_exit(92);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const std::string now = file_contents(dir.path / "LEAGDAT");
    EXPECT_TRUE(now == old_file || now == new_file) << now;
    std::set<std::string> names = names_in(dir.path);
    names.erase("LEAGDAT.BAK");  // a link to the old file, made before the rename, may stay
    EXPECT_EQ(names, std::set<std::string>{"LEAGDAT"});
  }
}

}  // namespace
}  // namespace fairwick::app
