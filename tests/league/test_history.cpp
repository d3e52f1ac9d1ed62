// The league's history: each save keeps the league it replaces under the local time of the
// save, the newest 52 stay, a save goes through when the history cannot be kept, a kill at any
// moment leaves only complete leagues, and a restore can itself be undone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/failure.hpp"
#include "league/files.hpp"
#include "league/history.hpp"
#include "league/league_file.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::TempDir;
namespace fs = std::filesystem;
using Call = FailingCalls::Call;

// The steps of a save without a backup, by the system call each makes: the old file's second
// name is the first link, its name in the history the second; the history's folder is synced
// before the rename, the league's directory after it.
struct SaveStep {
  const char* name;
  Call call;
  int nth;
};
const SaveStep keep_old{"keep_old", Call::link, 1}, keep_history{"keep_history", Call::link, 2},
    rename{"rename", Call::rename, 1}, sync_directory{"sync_directory", Call::fsync, 3};

// A league file told apart by its name and player count.
std::string league_file(int n) {
  // The sample is changed through League and written again, so the bytes are those the writer
  // itself produces. Even n gives one player and odd n two, and the name carries n, so no two
  // numbers give equal bytes and a comparison tells which save a file came from.
  League lg;
  parse_league(fairwick::testing::small_league_file, lg);
  lg.settings.league_name = "LEAGUE " + std::to_string(n);
  lg.roster.player_count = static_cast<float>(1 + n % 2);
  return format_league(lg);
}

// The local time 2026-03-04 19:05:12 plus `seconds`.
std::time_t at(long seconds = 0) {
  // tm counts years from 1900 and months from zero, so 126 and 2 are March 2026. With tm_isdst at
  // -1, mktime works out whether daylight saving time applies. The seconds are added as elapsed
  // time, so over many weeks the local hour may shift; the test that goes that far builds its
  // expected names with at() too.
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 19;
  local.tm_min = 5;
  local.tm_sec = 12;
  local.tm_isdst = -1;
  return std::mktime(&local) + seconds;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  // A fresh DiskStore reads the names, so the result is what lies on the disk and not what the
  // store under test remembers. newest_first also drops names that are no entries, such as
  // notes.txt.
  for (const HistoryEntry& e : newest_first("LEAGDAT", DiskStore(dir.string()).history_names("LEAGDAT"))) {
    names.push_back(e.file_name);
  }
  return names;
}

TEST(HistoryNames, StampsInLocalTimeNewestFirst) {
  EXPECT_EQ(history_folder_name("LEAGDAT"), "LEAGDAT.history");
  EXPECT_EQ(history_entry_name("LEAGDAT", at(), 1), "LEAGDAT.2026-03-04-190512");
  EXPECT_EQ(history_entry_name("LEAGDAT", at(), 3), "LEAGDAT.2026-03-04-190512.3");

  const auto entry = history_entry("LEAGDAT", "LEAGDAT.2026-03-04-190512.12");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->stamp, "2026-03-04-190512.12");
  EXPECT_EQ(entry->time, "2026-03-04 19:05:12");
  EXPECT_EQ(entry->nth, 12);
  // An entry has just one spelling: the first of a second carries no number, so .1 is refused, and
  // so is .02 with its leading zero. A stamp one digit short, extra text after the stamp and
  // another file's name fail as well.
  for (const char* other :
       {"LEAGDAT", "LEAGDAT.BAK", "LEAGDAT.2026-03-04-19051", "LEAGDAT.2026-03-04-190512.1",
        "LEAGDAT.2026-03-04-190512.02", "LEAGDAT.2026-03-04-190512.fairwick-new-ABCDEF",
        "OTHER.2026-03-04-190512", "LEAGDAT.2026/03/04-190512"}) {
    EXPECT_FALSE(history_entry("LEAGDAT", other)) << other;
  }

  // The number behind the stamp has to be compared as a number: .10 is newer than .2, though plain
  // text order would put it the other way round.
  const std::vector<std::string> names = {"LEAGDAT.2026-03-04-190512.2", "notes.txt",
                                          "LEAGDAT.2025-12-31-235959", "LEAGDAT.2026-03-04-190512.10",
                                          "LEAGDAT.2026-03-04-190512"};
  std::vector<std::string> order;
  for (const auto& e : newest_first("LEAGDAT", names)) order.push_back(e.file_name);
  EXPECT_EQ(order, (std::vector<std::string>{"LEAGDAT.2026-03-04-190512.10", "LEAGDAT.2026-03-04-190512.2",
                                             "LEAGDAT.2026-03-04-190512", "LEAGDAT.2025-12-31-235959"}));
  // The result runs from the oldest on. With two kept, .10 and .2 stay and the two older entries
  // are named; notes.txt is not among them, so a caller that removes what is named leaves it
  // alone.
  EXPECT_EQ(beyond_kept("LEAGDAT", names, 2),
            (std::vector<std::string>{"LEAGDAT.2025-12-31-235959", "LEAGDAT.2026-03-04-190512"}));
  EXPECT_TRUE(beyond_kept("LEAGDAT", names).empty());
  EXPECT_EQ(find_entry("LEAGDAT", names, "2026-03-04-190512.2")->file_name, "LEAGDAT.2026-03-04-190512.2");
  EXPECT_EQ(find_entry("LEAGDAT", names, "LEAGDAT.2025-12-31-235959")->stamp, "2025-12-31-235959");
  EXPECT_FALSE(find_entry("LEAGDAT", names, "notes.txt"));
  EXPECT_FALSE(find_entry("LEAGDAT", names, "2026-03-04"));
}

TEST(History, EachSaveKeepsTheLeagueItReplaces) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  DiskStore store(dir.path.string());
  long now = 0;
  // The clock reads `now` by reference, so the test moves the time between saves without a new
  // store.
  store.keep_history([&] { return at(now); });
  for (int n = 1; n <= 3; ++n) {
    now = n == 3 ? 1 : 0;  // the second save falls in the first one's second
    store.replace("LEAGDAT", league_file(n));
  }
  EXPECT_EQ(store.last_kept(), "LEAGDAT.2026-03-04-190513");
  EXPECT_EQ(entries(dir.path),
            (std::vector<std::string>{"LEAGDAT.2026-03-04-190513", "LEAGDAT.2026-03-04-190512.2",
                                      "LEAGDAT.2026-03-04-190512"}));
  const fs::path folder = dir.path / "LEAGDAT.history";
  // Save n keeps league n - 1: the first save replaced league 0 at 19:05:12, the second replaced
  // league 1 in the same second and got .2, the third replaced league 2 a second later.
  EXPECT_EQ(file_contents(folder / "LEAGDAT.2026-03-04-190512"), league_file(0));
  EXPECT_EQ(file_contents(folder / "LEAGDAT.2026-03-04-190512.2"), league_file(1));
  EXPECT_EQ(file_contents(folder / "LEAGDAT.2026-03-04-190513"), league_file(2));
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(3));
  EXPECT_TRUE(store.history_problem().empty());
  // The folder holds the entries only: nothing of a save is left in it.
  EXPECT_EQ(store.history_names("LEAGDAT").size(), 3U);

  std::ofstream(folder / "LEAGDAT.2020-01-01-000000", std::ios::binary) << "DAMAGED";
  EXPECT_EQ(history_listing(store, "LEAGDAT", store.history_names("LEAGDAT")),
            "LEAGDAT.2026-03-04-190513      2026-03-04 19:05:13  1 player     LEAGUE 2\n"
            "LEAGDAT.2026-03-04-190512.2    2026-03-04 19:05:12  2 players    LEAGUE 1\n"
            "LEAGDAT.2026-03-04-190512      2026-03-04 19:05:12  1 player     LEAGUE 0\n"
            "LEAGDAT.2020-01-01-000000      2020-01-01 00:00:00               (no complete league)\n");
}

TEST(History, TheFiftyThirdSaveRemovesTheOldest) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  fs::create_directory(dir.path / "LEAGDAT.history");
  std::ofstream(dir.path / "LEAGDAT.history" / "notes.txt") << "mine";
  DiskStore store(dir.path.string());
  long week = 0;
  store.keep_history([&] { return at(week * 7 * 24 * 3600); });
  // The clock reads the loop variable, so each save falls a week after the one before. The loop
  // leaves `week` at 52, which dates the next save without another assignment.
  for (week = 0; week < kept_leagues; ++week)
    store.replace("LEAGDAT", league_file(static_cast<int>(week) + 1));
  std::vector<std::string> kept = entries(dir.path);
  ASSERT_EQ(kept.size(), 52U);
  const std::string oldest = kept.back();
  EXPECT_EQ(oldest, history_entry_name("LEAGDAT", at(), 1));

  store.replace("LEAGDAT", league_file(99));
  kept = entries(dir.path);
  ASSERT_EQ(kept.size(), 52U);
  EXPECT_EQ(kept.back(), history_entry_name("LEAGDAT", at(7L * 24 * 3600), 1)) << "the oldest is gone";
  EXPECT_EQ(kept.front(), history_entry_name("LEAGDAT", at(52L * 7 * 24 * 3600), 1));
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT.history" / kept.front()), league_file(52));
  EXPECT_TRUE(fs::exists(dir.path / "LEAGDAT.history" / "notes.txt")) << "what is no kept league stays";
}

TEST(History, ASaveGoesThroughWhenTheHistoryCannotBeKept) {
  // Root writes where the mode bits forbid it: those cases run for other users only. A file
  // where the folder should be stops everyone.
  const bool as_root = ::geteuid() == 0;
  for (const char* how : {"a file in place of the folder", "a folder without write permission", "a full disk",
                          "links refused, and the copy too"}) {
    SCOPED_TRACE(how);
    const std::string_view way = how;
    if (as_root && (way == "a folder without write permission" || way == "links refused, and the copy too"))
      continue;
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
    const fs::path folder = dir.path / "LEAGDAT.history";
    // Declared before the store, which goes on using it: failures armed below, after the store is
    // built, still reach it. It therefore has to outlive the store.
    FailingCalls calls;
    DiskStore store(dir.path.string(), calls);
    store.keep_history();
    if (way == "a file in place of the folder") std::ofstream(folder) << "not a folder";
    if (way == "a folder without write permission") {
      fs::create_directory(folder);
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    if (way == "a full disk") calls.fail(keep_history.call, ENOSPC, keep_history.nth);
    if (way == "links refused, and the copy too") {
      fs::create_directory(folder);
      // EXDEV makes the store fall back to a copy, and the folder's mode then stops the copy as
      // well, so both ways fail.
      calls.fail(keep_history.call, EXDEV, keep_history.nth);
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    EXPECT_NO_THROW(store.replace("LEAGDAT", league_file(1)));
    EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(1));
    EXPECT_NE(store.history_problem().find("cannot keep the old LEAGDAT in LEAGDAT.history/: "),
              std::string::npos)
        << store.history_problem();
    EXPECT_TRUE(store.last_kept().empty());
    std::error_code ignored;
    // Removing files from a folder needs write permission on it, so the mode is put back before
    // `dir` goes out of scope. The error_code overload reports trouble without throwing.
    fs::permissions(folder, fs::perms::owner_all, ignored);
  }
}

TEST(History, ACopyWhereLinksAreRefused) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  FailingCalls calls;
  DiskStore store(dir.path.string(), calls);
  store.keep_history([] { return at(); });
  // A link refused with EXDEV is not yet a failure: the store copies the old league instead, so no
  // problem is reported and the entry holds the same bytes a link would show.
  calls.fail(keep_history.call, EXDEV, keep_history.nth);
  store.replace("LEAGDAT", league_file(1));
  EXPECT_TRUE(store.history_problem().empty()) << store.history_problem();
  EXPECT_EQ(store.history_names("LEAGDAT"), std::vector<std::string>{"LEAGDAT.2026-03-04-190512"});
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT.history" / "LEAGDAT.2026-03-04-190512"), league_file(0));
}

TEST(History, ARequiredHistoryFailsTheSaveAndLeavesTheFile) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  std::ofstream(dir.path / "LEAGDAT.history") << "not a folder";
  FailingCalls calls;
  DiskStore store(dir.path.string(), calls);
  store.require_history();
  // With the history required, the file in the folder's place stops the save before LEAGDAT
  // changes, where keep_history alone would only note a problem.
  EXPECT_THROW(store.replace("LEAGDAT", league_file(1)), Failure);
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(0));

  // It fails after the link was made: the entry goes with the save.
  fs::remove(dir.path / "LEAGDAT.history");
  // The folder can be made now, and the rename fails instead. An entry left behind would show a
  // replacement that never took place, while league 0 is still current.
  calls.fail(rename.call, EIO, rename.nth);
  EXPECT_THROW(store.replace("LEAGDAT", league_file(1)), Failure);
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(0));
  EXPECT_TRUE(store.history_names("LEAGDAT").empty());
}

// Killed at each step of a save: LEAGDAT is the old league or the new one, and every kept file
// is a complete league, the one replaced.
TEST(History, AKillDuringASaveLeavesOnlyCompleteLeagues) {
  for (const SaveStep& step : {keep_old, keep_history, rename, sync_directory}) {
    SCOPED_TRACE(::testing::Message() << "step " << step.name);
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child does the saves so that the kill hits a real process; the parent, which keeps
    // `dir`, looks at what is left. SIGKILL cannot be caught and runs no destructor, so nothing in
    // the child tidies up after it.
    if (pid == 0) {
      FailingCalls calls;
      DiskStore store(dir.path.string(), calls);
      store.keep_history();
      store.replace("LEAGDAT", league_file(1));
      // Armed after the first save, which therefore completes: league 0 is in the history and
      // league 1 is current when the second save is cut off.
      calls.interrupt(step.call, step.nth, [] { std::raise(SIGKILL); });
      // If the step is not reached, the child gets past this save and _exit ends it without
      // running the test framework any further; the parent then sees no SIGKILL and the test
      // fails.
      store.replace("LEAGDAT", league_file(2));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string now = file_contents(dir.path / "LEAGDAT");
    EXPECT_TRUE(now == league_file(1) || now == league_file(2)) << now;
    // Compared by contents, since the real clock makes the names unpredictable. A kill between the
    // history link and the rename leaves league 1 both current and kept, which is allowed; league
    // 1 has to be among the kept only once league 2 is in place.
    std::set<std::string> kept;
    for (const std::string& name : entries(dir.path)) {
      kept.insert(file_contents(dir.path / "LEAGDAT.history" / name));
    }
    EXPECT_TRUE(kept.count(league_file(0)) == 1);
    if (now == league_file(2)) {
      EXPECT_TRUE(kept.count(league_file(1)) == 1) << "the replaced league is kept";
    }
    for (const std::string& bytes : kept) EXPECT_TRUE(bytes == league_file(0) || bytes == league_file(1));
  }
}

TEST(History, ARestoreKeepsTheCurrentLeagueSoItCanBeUndone) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  DiskStore store(dir.path.string());
  long now = 0;
  store.keep_history([&] { return at(now); });
  store.replace("LEAGDAT", league_file(1));
  now = 60;
  store.replace("LEAGDAT", league_file(2));

  // The history now holds league 0 from 19:05:12 and league 1 from 19:06:12, with league 2
  // current. The restore is itself a save that keeps league 2 under 19:07:12, and that is the
  // entry the second restore brings back.
  now = 120;
  EXPECT_EQ(restore_from_history(store, "2026-03-04-190512"),
            "LEAGDAT is the league kept at 2026-03-04 19:05:12 again; the league it replaced is kept as "
            "LEAGDAT.history/LEAGDAT.2026-03-04-190712");
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(0));
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT.history" / "LEAGDAT.2026-03-04-190712"), league_file(2));

  now = 180;
  restore_from_history(store, "LEAGDAT.2026-03-04-190712");
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(2)) << "undone";
  EXPECT_EQ(entries(dir.path).size(), 4U);

  EXPECT_THROW(restore_from_history(store, "2019-01-01-000000"), Failure);
  std::ofstream(dir.path / "LEAGDAT.history" / "LEAGDAT.2020-01-01-000000", std::ios::binary)
      << " 5,4,CUT SHORT";
  try {
    restore_from_history(store, "2020-01-01-000000");
    ADD_FAILURE() << "a damaged league was put back";
  } catch (const Failure& e) {
    EXPECT_STREQ(e.what(), "LEAGDAT.history/LEAGDAT.2020-01-01-000000 is no complete league");
  }
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(2));
  // Four entries came from the saves and restores, and the fifth is the damaged one written by
  // hand: neither failed restore added one.
  EXPECT_EQ(entries(dir.path).size(), 5U);
}

}  // namespace
}  // namespace fairwick::league
