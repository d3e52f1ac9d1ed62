// The league's history: each save keeps the league it replaces, numbered in the order kept and
// stamped with the local time that league was saved; the 52 kept last stay whatever the clock
// said, only what the history kept is ever removed, a save goes through when the history cannot
// be kept, a kill at any moment leaves only complete leagues, and a restore can itself be undone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "common/failure.hpp"
#include "console/terminal.hpp"
#include "storage/files.hpp"
#include "storage/history.hpp"
#include "storage/league_file.hpp"
#include "support/child_process.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::NoLinks;
using fairwick::testing::SaveStep;
using fairwick::testing::TempDir;
namespace fs = std::filesystem;
using Call = FailingCalls::Call;

// The steps of a save without a backup, by the system call each makes: the old file's second
// name is the first link, its name in the history the second; the history's folder is synced
// before the rename, the league's directory after it.
const SaveStep keep_old{"keep_old", Call::link, 1}, keep_history{"keep_history", Call::link, 2},
    rename{"rename", Call::rename, 1}, sync_directory{"sync_directory", Call::fsync, 3};

// A league file told apart by its name, player count and team points (10.5 and n + .5).
std::string league_file(int n) {
  League lg;
  parse_league(fairwick::testing::small_league_file, lg);
  lg.settings.league_name = "LEAGUE " + std::to_string(n);
  lg.set_players(1 + n % 2);
  lg.teams.team_points[1] = std::to_string(n) + ".5";
  return format_league(lg);
}

// The local time 2026-03-04 19:05:12 plus `seconds`.
std::time_t at(long seconds = 0) { return fairwick::testing::local_time(2026, 3, 4, 19, 5, 12) + seconds; }

// The file's time of writing, as a save leaves it and as the history names it.
void written_at(const fs::path& file, std::time_t when) {
  ASSERT_TRUE(fairwick::testing::set_write_time(file, when)) << file;
}

// "2026-03-04 19:05:12"
std::string shown_at(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const HistoryEntry& e : newest_first("LEAGDAT", DiskStore(dir.string()).history_names("LEAGDAT"))) {
    names.push_back(e.file_name);
  }
  return names;
}

TEST(HistoryNames, NumberedInTheOrderKeptAndStampedWhenSaved) {
  EXPECT_EQ(history_folder_name("LEAGDAT"), "LEAGDAT.history");
  EXPECT_EQ(time_stamp(at()), "2026-03-04-190512");
  EXPECT_EQ(history_entry_name("LEAGDAT", 7, at()), "LEAGDAT.0007.2026-03-04-190512");
  EXPECT_EQ(history_entry_name("LEAGDAT", 123456, at()), "LEAGDAT.123456.2026-03-04-190512");

  const auto entry = history_entry("LEAGDAT", "LEAGDAT.0012.2026-03-04-190512");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->order, 12);
  EXPECT_EQ(entry->stamp, "2026-03-04-190512");
  const auto older = history_entry("LEAGDAT", "LEAGDAT.2026-03-04-190512.12");
  ASSERT_TRUE(older) << "the older form is still read";
  EXPECT_EQ(older->order, 0);
  EXPECT_EQ(older->stamp, "2026-03-04-190512.12");
  EXPECT_EQ(older->nth, 12);
  for (const char* other :
       {"LEAGDAT", "LEAGDAT.BAK", "LEAGDAT.2026-03-04-19051", "LEAGDAT.2026-03-04-190512.1",
        "LEAGDAT.2026-03-04-190512.02", "LEAGDAT.2026-03-04-190512.fairwick-new-ABCDEF",
        "LEAGDAT.0003.2026-03-04-190512.fairwick-new-ABCDEF", "LEAGDAT.0000.2026-03-04-190512",
        "LEAGDAT.1234567890.2026-03-04-190512", "LEAGDAT..2026-03-04-190512", "LEAGDAT.x1.2026-03-04-190512",
        "OTHER.0001.2026-03-04-190512", "LEAGDAT.2026/03/04-190512"}) {
    EXPECT_FALSE(history_entry("LEAGDAT", other)) << other;
  }

  // By the number, whatever the stamps say; every name of the older form was kept before.
  const std::vector<std::string> names = {"LEAGDAT.2026-03-04-190512.2",    "notes.txt",
                                          "LEAGDAT.0010.2020-01-01-000000", "LEAGDAT.2025-12-31-235959",
                                          "LEAGDAT.0009.2099-12-31-235959", "LEAGDAT.2026-03-04-190512"};
  std::vector<std::string> order;
  for (const auto& e : newest_first("LEAGDAT", names)) order.push_back(e.file_name);
  EXPECT_EQ(order, (std::vector<std::string>{"LEAGDAT.0010.2020-01-01-000000",
                                             "LEAGDAT.0009.2099-12-31-235959", "LEAGDAT.2026-03-04-190512.2",
                                             "LEAGDAT.2026-03-04-190512", "LEAGDAT.2025-12-31-235959"}));
  EXPECT_EQ(next_order("LEAGDAT", names), 11);
  EXPECT_EQ(next_order("LEAGDAT", {"LEAGDAT.2025-12-31-235959", "notes.txt"}), 1);
}

TEST(History, EachSaveKeepsTheLeagueItReplaces) {
  TempDir dir;
  const fs::path league = dir.path / "LEAGDAT";
  std::ofstream(league, std::ios::binary) << league_file(0);
  DiskStore store(dir.path.string());
  store.keep_history();
  for (int n = 1; n <= 3; ++n) {
    written_at(league, at(n == 3 ? 1 : 0));  // the first two leagues were saved in one second
    store.replace("LEAGDAT", league_file(n));
  }
  EXPECT_EQ(store.last_kept(), "LEAGDAT.0003.2026-03-04-190513");
  EXPECT_EQ(entries(dir.path),
            (std::vector<std::string>{"LEAGDAT.0003.2026-03-04-190513", "LEAGDAT.0002.2026-03-04-190512",
                                      "LEAGDAT.0001.2026-03-04-190512"}));
  const fs::path folder = dir.path / "LEAGDAT.history";
  EXPECT_EQ(file_contents(folder / "LEAGDAT.0001.2026-03-04-190512"), league_file(0));
  EXPECT_EQ(file_contents(folder / "LEAGDAT.0002.2026-03-04-190512"), league_file(1));
  EXPECT_EQ(file_contents(folder / "LEAGDAT.0003.2026-03-04-190513"), league_file(2));
  EXPECT_EQ(file_contents(league), league_file(3));
  EXPECT_TRUE(store.history_problem().empty());
  // The folder holds the entries only: nothing of a save is left in it.
  EXPECT_EQ(store.history_names("LEAGDAT").size(), 3U);

  // A kept file of the older form is listed by when it was written, below every newer entry.
  std::ofstream(folder / "LEAGDAT.2026-03-04-190600", std::ios::binary) << league_file(4);
  written_at(folder / "LEAGDAT.2026-03-04-190600", at(-3600));
  std::ofstream(folder / "LEAGDAT.2020-01-01-000000", std::ios::binary) << "DAMAGED";
  written_at(folder / "LEAGDAT.2020-01-01-000000", at(-7200));
  fs::create_directory(folder / "LEAGDAT.0009.2026-03-04-190512");
  fs::create_symlink("../LEAGDAT", folder / "LEAGDAT.0008.2026-03-04-190512");
  EXPECT_EQ(history_listing(kept_leagues_of(store, "LEAGDAT")),
            "LEAGDAT.0009.2026-03-04-190512  2026-03-04 19:05:12  (a directory, not a kept league)\n"
            "LEAGDAT.0008.2026-03-04-190512  2026-03-04 19:05:12  (a symbolic link, not a kept league)\n"
            "LEAGDAT.0003.2026-03-04-190513  2026-03-04 19:05:13  1 player     12 scores    13 team points   "
            "  LEAGUE 2\n"
            "LEAGDAT.0002.2026-03-04-190512  2026-03-04 19:05:12  2 players    22 scores    12 team points   "
            "  LEAGUE 1\n"
            "LEAGDAT.0001.2026-03-04-190512  2026-03-04 19:05:12  1 player     12 scores    11 team points   "
            "  LEAGUE 0\n"
            "LEAGDAT.2026-03-04-190600       2026-03-04 18:05:12  1 player     12 scores    15 team points   "
            "  LEAGUE 4\n"
            "LEAGDAT.2020-01-01-000000       2026-03-04 17:05:12  (no complete league)\n");
}

// The leagues were saved by a clock that kept going back (a dying clock battery), after one
// kept while it ran years ahead: the league kept first goes first all the same, and the one a
// save has just kept always stays. Only complete leagues that the history kept are counted and
// removed: not a directory, a link or a file of the user's with an entry's name, nor what a link
// leads to.
TEST(History, TheFiftyThirdSaveRemovesTheFirstKeptWhateverTheClockSaid) {
  TempDir dir;
  const fs::path league = dir.path / "LEAGDAT";
  const fs::path folder = dir.path / "LEAGDAT.history";
  std::ofstream(league, std::ios::binary) << league_file(0);
  fs::create_directory(folder);
  fs::create_directory(dir.path / "elsewhere");
  const fs::path outside = dir.path / "elsewhere" / "LEAGDAT.0003.2026-03-04-190512";
  std::ofstream(outside, std::ios::binary) << league_file(70);
  const std::vector<std::string> not_kept = {"notes.txt", "LEAGDAT.0001.2026-03-04-190512",
                                             "LEAGDAT.0002.2026-03-04-190512",
                                             "LEAGDAT.0003.2026-03-04-190512"};
  std::ofstream(folder / not_kept[0]) << "mine";
  std::ofstream(folder / not_kept[1]) << "mine too";
  fs::create_directory(folder / not_kept[2]);
  fs::create_symlink(outside, folder / not_kept[3]);
  std::ofstream(folder / "LEAGDAT.2099-12-31-235959", std::ios::binary) << league_file(80);

  DiskStore store(dir.path.string());
  store.keep_history();
  for (long week = 0; week <= kept_leagues; ++week) {
    written_at(league, at(-week * 7 * 24 * 3600));
    store.replace("LEAGDAT", league_file(static_cast<int>(week) + 1));
    EXPECT_EQ(store.last_kept(), history_entry_name("LEAGDAT", week + 4, at(-week * 7 * 24 * 3600)));
    EXPECT_EQ(file_contents(folder / store.last_kept()), league_file(static_cast<int>(week))) << week;
    EXPECT_TRUE(store.history_problem().empty()) << store.history_problem();
  }
  std::vector<std::string> kept;
  for (const KeptLeague& k : kept_leagues_of(store, "LEAGDAT")) {
    if (k.complete) kept.push_back(k.entry.file_name);
  }
  ASSERT_EQ(kept.size(), 52U);
  EXPECT_EQ(kept.front(), history_entry_name("LEAGDAT", 56, at(-52L * 7 * 24 * 3600)));
  EXPECT_EQ(kept.back(), history_entry_name("LEAGDAT", 5, at(-7L * 24 * 3600))) << "the first kept is gone";
  EXPECT_FALSE(fs::exists(folder / "LEAGDAT.2099-12-31-235959")) << "kept before all others";
  for (const std::string& name : not_kept) EXPECT_TRUE(fs::exists(fs::symlink_status(folder / name))) << name;
  EXPECT_EQ(file_contents(outside), league_file(70));

  // A restore names the league it replaced, which is there, even when it stands last by its time.
  written_at(league, at(-100L * 7 * 24 * 3600));
  const std::string done = restore_from_history(store, kept.back());
  EXPECT_EQ(done, "LEAGDAT is the league saved at " + shown_at(at(-7L * 24 * 3600)) +
                      " again; the league it replaced is kept as LEAGDAT.history/" + store.last_kept());
  EXPECT_EQ(file_contents(folder / store.last_kept()), league_file(53));
  EXPECT_EQ(file_contents(league), league_file(1));
}

TEST(History, ASaveGoesThroughWhenTheHistoryCannotBeKept) {
  // Root writes where the mode bits forbid it: those cases run for other users only. A file
  // where the folder should be stops everyone.
  const bool as_root = ::geteuid() == 0;
  for (const char* how : {"a file in place of the folder", "a folder without write permission", "a full disk",
                          "links refused, and the copy too", "a link to a folder that another user made"}) {
    SCOPED_TRACE(how);
    const std::string_view way = how;
    if (as_root && (way == "a folder without write permission" || way == "links refused, and the copy too"))
      continue;
    if (!as_root && way == "a link to a folder that another user made") continue;  // only root can make one
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
    const fs::path folder = dir.path / "LEAGDAT.history";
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
      calls.fail(keep_history.call, EXDEV, keep_history.nth);
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    const fs::path elsewhere = dir.path / "elsewhere";
    if (way == "a link to a folder that another user made") {
      fs::create_directory(elsewhere);
      fs::create_symlink(elsewhere, folder);
      ASSERT_EQ(::lchown(folder.c_str(), 65534, 65534), 0);
    }
    EXPECT_NO_THROW(store.replace("LEAGDAT", league_file(1)));
    EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(1));
    EXPECT_NE(store.history_problem().find("cannot keep the old LEAGDAT in LEAGDAT.history/: "),
              std::string::npos)
        << store.history_problem();
    EXPECT_TRUE(store.last_kept().empty());
    if (way == "a link to a folder that another user made") {
      EXPECT_EQ(
          store.history_problem(),
          "cannot keep the old LEAGDAT in LEAGDAT.history/: it is a symbolic link that another user made, "
          "and is not followed");
      EXPECT_TRUE(fs::is_empty(elsewhere));
    }
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
  }
}

TEST(History, ACopyWhereLinksAreRefused) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  FailingCalls calls;
  DiskStore store(dir.path.string(), calls);
  store.keep_history();
  written_at(dir.path / "LEAGDAT", at());
  calls.fail(keep_history.call, EXDEV, keep_history.nth);
  store.replace("LEAGDAT", league_file(1));
  EXPECT_TRUE(store.history_problem().empty()) << store.history_problem();
  const std::string name = "LEAGDAT.0001.2026-03-04-190512";
  EXPECT_EQ(store.history_names("LEAGDAT"), std::vector<std::string>{name});
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT.history" / name), league_file(0));
  EXPECT_EQ(store.read_kept("LEAGDAT", name).written, at()) << "written when the league was, as a link";
}

TEST(History, ARequiredHistoryFailsTheSaveAndLeavesTheFile) {
  TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
  std::ofstream(dir.path / "LEAGDAT.history") << "not a folder";
  FailingCalls calls;
  DiskStore store(dir.path.string(), calls);
  store.require_history();
  EXPECT_THROW(store.replace("LEAGDAT", league_file(1)), Failure);
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(0));

  // It fails after the link was made: the entry goes with the save.
  fs::remove(dir.path / "LEAGDAT.history");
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
    const int status = fairwick::testing::status_of_child([&] {
      FailingCalls calls;
      DiskStore store(dir.path.string(), calls);
      store.keep_history();
      store.replace("LEAGDAT", league_file(1));
      calls.interrupt(step.call, step.nth, [] { std::raise(SIGKILL); });
      store.replace("LEAGDAT", league_file(2));
    });
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string now = file_contents(dir.path / "LEAGDAT");
    EXPECT_TRUE(now == league_file(1) || now == league_file(2)) << now;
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
  const fs::path league = dir.path / "LEAGDAT";
  const fs::path folder = dir.path / "LEAGDAT.history";
  std::ofstream(league, std::ios::binary) << league_file(0);
  DiskStore store(dir.path.string());
  store.keep_history();
  written_at(league, at());
  store.replace("LEAGDAT", league_file(1));
  written_at(league, at(60));
  store.replace("LEAGDAT", league_file(2));

  // By when it was saved: league 0 was saved at 19:05:12, not replaced then.
  written_at(league, at(120));
  EXPECT_EQ(restore_from_history(store, "2026-03-04-190512"),
            "LEAGDAT is the league saved at 2026-03-04 19:05:12 again; the league it replaced is kept as "
            "LEAGDAT.history/LEAGDAT.0003.2026-03-04-190712");
  EXPECT_EQ(file_contents(league), league_file(0));
  EXPECT_EQ(file_contents(folder / "LEAGDAT.0003.2026-03-04-190712"), league_file(2));

  written_at(league, at(180));
  restore_from_history(store, "LEAGDAT.0003.2026-03-04-190712");
  EXPECT_EQ(file_contents(league), league_file(2)) << "undone";
  EXPECT_EQ(entries(dir.path).size(), 4U);

  // A kept file of the older form, by when it was written or by its name's stamp.
  std::ofstream(folder / "LEAGDAT.2026-03-04-200000", std::ios::binary) << league_file(5);
  written_at(folder / "LEAGDAT.2026-03-04-200000", at(-600));
  for (const char* which : {"2026-03-04-185512", "2026-03-04-200000"}) {
    EXPECT_EQ(restore_from_history(store, which).substr(0, 57),
              "LEAGDAT is the league saved at 2026-03-04 18:55:12 again;")
        << which;
    EXPECT_EQ(file_contents(league), league_file(5));
    restore_from_history(store, store.last_kept());
  }
  EXPECT_EQ(file_contents(league), league_file(2));

  std::ofstream(folder / "LEAGDAT.2020-01-01-000000", std::ios::binary) << " 5,4,CUT SHORT";
  std::ofstream(dir.path / "other", std::ios::binary) << league_file(9);
  fs::create_symlink(dir.path / "other", folder / "LEAGDAT.0099.2026-03-04-230000");
  written_at(league, at());  // saved in the second league 0 was saved
  store.replace("LEAGDAT", league_file(2));
  const std::string twice = store.last_kept();
  const struct {
    const char* which;
    std::string why;
  } refused[] = {
      {"2019-01-01-000000", "no kept league is called 2019-01-01-000000; fairwick --history lists them"},
      {"2020-01-01-000000", "LEAGDAT.history/LEAGDAT.2020-01-01-000000 is no complete league"},
      {"LEAGDAT.0099.2026-03-04-230000",
       "LEAGDAT.history/LEAGDAT.0099.2026-03-04-230000 is a symbolic link, not a kept league"},
      {"2026-03-04-190512", "2 kept leagues were saved at 2026-03-04 19:05:12 (" + twice +
                                ", LEAGDAT.0001.2026-03-04-190512); name one by its file name"},
  };
  const std::size_t kept_before = store.history_names("LEAGDAT").size();
  for (const auto& r : refused) {
    try {
      restore_from_history(store, r.which);
      ADD_FAILURE() << r.which << " was put back";
    } catch (const Failure& e) {
      EXPECT_EQ(e.what(), r.why);
    }
  }
  EXPECT_EQ(file_contents(league), league_file(2)) << "left as it was";
  EXPECT_EQ(store.history_names("LEAGDAT").size(), kept_before);
}

TEST(History, AFolderThatCannotBeReadIsNoEmptyOne) {
  // Root reads where the mode bits forbid it; only root can make a link in another's name.
  const bool as_root = ::geteuid() == 0;
  const struct {
    const char* how;
    const char* why;
  } cases[] = {
      {"a file in its place", "Not a directory"},
      {"no permission to read it", "Permission denied"},
      {"a link that another user made", "it is a symbolic link that another user made, and is not followed"},
      {"a link that leads nowhere", "it is a symbolic link that leads nowhere: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string_view how = c.how;
    if ((as_root && how == "no permission to read it") ||
        (!as_root && how == "a link that another user made"))
      continue;
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
    const fs::path folder = dir.path / "LEAGDAT.history";
    fs::create_directory(dir.path / "elsewhere");
    std::ofstream(dir.path / "elsewhere" / "LEAGDAT.0001.2026-03-04-190512", std::ios::binary)
        << league_file(1);
    if (how == "a file in its place") std::ofstream(folder) << "not a folder";
    if (how == "no permission to read it") {
      fs::create_directory(folder);
      ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
    }
    if (how == "a link that another user made") {
      fs::create_symlink(dir.path / "elsewhere", folder);
      ASSERT_EQ(::lchown(folder.c_str(), 65534, 65534), 0);
    }
    if (how == "a link that leads nowhere") fs::create_symlink(dir.path / "nowhere", folder);
    DiskStore store(dir.path.string());
    const std::string said = std::string("cannot read LEAGDAT.history/: ") + c.why;
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { store.history_names("LEAGDAT"); }, [&] { kept_leagues_of(store, "LEAGDAT"); },
             [&] { restore_from_history(store, "LEAGDAT.0001.2026-03-04-190512"); }}) {
      try {
        attempt();
        ADD_FAILURE() << "read as an empty folder";
      } catch (const Failure& e) {
        EXPECT_EQ(e.what(), said);
      }
    }
    EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(0));
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
  }
}

// A history its user moved elsewhere by a symbolic link of his own is used there.
TEST(History, AFolderMovedByTheUsersOwnLinkIsUsed) {
  TempDir dir;
  const fs::path league = dir.path / "LEAGDAT";
  std::ofstream(league, std::ios::binary) << league_file(0);
  const fs::path elsewhere = dir.path / "on another disk";
  fs::create_directory(elsewhere);
  fs::create_symlink(elsewhere, dir.path / "LEAGDAT.history");
  DiskStore store(dir.path.string());
  store.keep_history();
  written_at(league, at());
  store.replace("LEAGDAT", league_file(1));
  EXPECT_TRUE(store.history_problem().empty()) << store.history_problem();
  EXPECT_EQ(file_contents(elsewhere / "LEAGDAT.0001.2026-03-04-190512"), league_file(0));
  restore_from_history(store, "2026-03-04-190512");
  EXPECT_EQ(file_contents(league), league_file(0));
  EXPECT_EQ(entries(dir.path).size(), 2U);
}

// What another part of the program sets aside (a league file of its own beside LEAGDAT) is kept
// as the league kept last, by when it was written.
TEST(History, AGivenLeagueFileIsKept) {
  TempDir dir;
  const fs::path folder = dir.path / "LEAGDAT.history";
  fs::create_directory(folder);
  std::ofstream(folder / "LEAGDAT.0041.2099-01-01-000000", std::ios::binary) << league_file(0);
  const fs::path aside = dir.path / "LEAGDAT.unsaved";
  std::ofstream(aside, std::ios::binary) << league_file(1);
  written_at(aside, at());
  DiskStore store(dir.path.string());
  EXPECT_EQ(store.keep_in_history("LEAGDAT", "LEAGDAT.unsaved"), "LEAGDAT.0042.2026-03-04-190512");
  EXPECT_EQ(file_contents(folder / "LEAGDAT.0042.2026-03-04-190512"), league_file(1));
  EXPECT_EQ(file_contents(aside), league_file(1)) << "the file itself stays";

  fs::create_symlink(aside, dir.path / "a link");
  EXPECT_THROW(store.keep_in_history("LEAGDAT", "a link"), NotARegularFile);
  EXPECT_THROW(store.keep_in_history("LEAGDAT", "nothing"), Failure);
  EXPECT_EQ(entries(dir.path).size(), 2U);
}

// Links into the history refused, it gets a copy, which a kill can cut short: the sweep at the
// next start removes what a kill -9 left, and a signal that ends the program removes it on the
// way out. Nothing else in the folder is touched.
TEST(History, ACopyCutShortIsRemoved) {
  for (const int sig : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(::testing::Message() << "signal " << sig);
    TempDir dir;
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league_file(0);
    const fs::path folder = dir.path / "LEAGDAT.history";
    fs::create_directory(folder);
    const std::set<std::string> others = {"notes.fairwick-new-abcdef", "LEAGDAT.0007.x.fairwick-new-abcdef",
                                          "LEAGDAT.0008.2026-03-04-190512.fairwick-new-abc"};
    for (const std::string& name : others) std::ofstream(folder / name) << "mine";
    fs::create_directory(folder / "LEAGDAT.0009.2026-03-04-190512.fairwick-new-abcdef");
    const int status = fairwick::testing::status_of_child([&] {
      const int tty = fairwick::testing::own_terminal();
      NoLinks calls(".history/");
      DiskStore store(dir.path.string(), calls);
      LeagueLock lock = store.lock("LEAGDAT");
      console::set_exit_cleanup(&remove_unfinished_save);
      console::Terminal terminal(tty, tty);
      store.keep_history();
      // The first write is the new league's, the second the copy's.
      calls.interrupt(Call::write_all, 2, [sig] { std::raise(sig); });
      store.replace("LEAGDAT", league_file(1));
    });
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    std::set<std::string> want = others;
    want.insert("LEAGDAT.0009.2026-03-04-190512.fairwick-new-abcdef");
    std::set<std::string> left = fairwick::testing::names_in(folder);
    if (sig == SIGKILL) {
      EXPECT_EQ(left.size(), want.size() + 1) << "the copy cut short is there";
      DiskStore store(dir.path.string());
      LeagueLock lock = store.lock("LEAGDAT");
      store.remove_leftovers("LEAGDAT");
      left = fairwick::testing::names_in(folder);
    }
    EXPECT_EQ(left, want);
    EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), league_file(0));
  }
}

}  // namespace
}  // namespace fairwick::league
