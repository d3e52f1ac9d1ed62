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

#include "console/terminal.hpp"
#include "shell/shell.hpp"
#include "shell/wiring.hpp"
#include "storage/files.hpp"
#include "storage/league_file.hpp"
#include "support/child_process.hpp"
#include "support/disk_app.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/scripted_keys.hpp"
#include "text/cp437.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::DiskApp;
using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::names_in;
using fairwick::testing::SaveStep;
using fairwick::testing::TempDir;
using Call = FailingCalls::Call;
namespace fs = std::filesystem;

// Read and saved again, the league file loses the blanks after the league name.
const std::string old_file = [] {
  std::string text = fairwick::testing::small_league_file;
  text.insert(text.find(",TUESDAY"), "   ");
  return text;
}();
const std::string new_file = fairwick::testing::small_league_file;

// The words of a text with one blank between each two, as a reason wrapped over rows reads.
std::string folded(const std::string& text) {
  std::string words;
  bool apart = false;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\n') {
      apart = !words.empty();
      continue;
    }
    if (apart) words += ' ';
    apart = false;
    words += ch;
  }
  return words;
}

// The steps of a save that keeps a backup, in order, by the system call each makes.
const SaveStep resolve{"resolve", Call::lstat, 1}, create{"create", Call::make_temporary, 1},
    look{"look", Call::stat, 1}, permissions{"permissions", Call::fchmod, 1},
    write{"write", Call::write_all, 1}, sync{"sync", Call::fsync, 1}, close{"close", Call::close, 1},
    backup{"backup", Call::link, 1}, keep_old{"keep_old", Call::link, 2}, rename{"rename", Call::rename, 1},
    sync_directory{"sync_directory", Call::fsync, 2};
const SaveStep all_steps[] = {resolve, create, look,     permissions, write,         sync,
                              close,   backup, keep_old, rename,      sync_directory};

TEST(SaveFaults, AFailureAtAnyStepLeavesTheFileAsItWasAndSaysWhy) {
  for (const bool existed : {true, false}) {
    for (const SaveStep step : all_steps) {
      SCOPED_TRACE(::testing::Message() << "step " << step.name << (existed ? "" : ", no old file"));
      DiskApp run;
      if (existed) std::ofstream(run.dir.path / "LEAGDAT", std::ios::binary) << old_file;
      const auto before = names_in(run.dir.path);
      run.calls.fail(step.call, EIO, step.nth);
      league::parse_league(new_file, run.wired.league);
      run.wired.app.backup_before_save = true;
      try {
        save_current_data(run.wired.app);
        // Without an old file there is nothing to keep, so those steps are never reached.
        EXPECT_TRUE(!existed && (step.name == backup.name || step.name == keep_old.name));
        EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT"), new_file);
        continue;
      } catch (const fairwick::testing::ScriptEnded&) {
        // The notice waits for a key.
      }
      const std::string shown = run.screen();
      EXPECT_NE(shown.find("THE DATA COULD NOT BE SAVED"), std::string::npos) << shown;
      EXPECT_NE(folded(shown).find(text::upper_case(std::strerror(EIO))), std::string::npos) << shown;
      EXPECT_EQ(names_in(run.dir.path), before);
      if (existed) {
        EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT"), old_file);
      }
    }
  }
}

TEST(SaveFaults, ALongReasonIsShownWholeOnMoreLines) {
  DiskApp run;
  std::ofstream(run.dir.path / "LEAGDAT", std::ios::binary) << old_file;
  run.calls.fail(Call::link, EROFS);  // without a backup, the one link is the old file's second name
  EXPECT_THROW(save_current_data(run.wired.app), fairwick::testing::ScriptEnded);
  EXPECT_EQ(run.row(12), "                   THE FILE LEAGDAT HAS BEEN LEFT AS IT WAS.");
  EXPECT_EQ(run.row(13), "                   CANNOT KEEP THE OLD LEAGDAT WHILE SAVING: READ-ONLY FILE");
  EXPECT_EQ(run.row(14), "                   SYSTEM");
  EXPECT_EQ(run.row(16), "                                  PRESS ANY KEY");
}

// A signal that ends the program in the middle of a save: its files are removed on the way out
// with the lock file, and LEAGDAT is whole.
TEST(SaveFaults, ASignalDuringASaveLeavesNothingBehind) {
  for (const SaveStep& step : {write, backup, rename, sync_directory}) {
    SCOPED_TRACE(::testing::Message() << "step " << step.name);
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << old_file;
    const int status = fairwick::testing::status_of_child([&] {
      const int tty = fairwick::testing::own_terminal();
      FailingCalls calls;
      league::DiskStore store(dir.path.string(), calls);
      league::LeagueLock lock = store.lock("LEAGDAT");
      console::set_exit_cleanup(&league::remove_unfinished_save);
      console::Terminal terminal(tty, tty);
      calls.interrupt(step.call, step.nth, [] { std::raise(SIGTERM); });
      league::League lg;
      league::parse_league(new_file, lg);
      league::save_league(lg, store, true);
    });
    ASSERT_NE(status, -1);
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
