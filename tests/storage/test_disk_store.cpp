// The league file on disk: replaced whole, permissions and links kept, failures reported, the
// old file kept by a link, one FAIRWICK per league, and nothing of a save left lying about.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/failure.hpp"
#include "storage/files.hpp"
#include "storage/league_file.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::TempDir;
namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(DiskStore, ReplacesWholeAndKeepsPermissions) {
  TempDir dir;
  const auto file = dir.path / "LEAGDAT";
  write(file, "OLD");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  DiskStore store(dir.path.string());
  store.replace("LEAGDAT", "NEW\r\n");
  EXPECT_EQ(file_contents(file), "NEW\r\n");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(dir.path), std::set<std::string>{"LEAGDAT"}) << "no temporary file left";

  const FileRead read = store.read("LEAGDAT");
  EXPECT_TRUE(read.exists);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.bytes, "NEW\r\n");
  EXPECT_FALSE(store.read("NOTHERE").exists);
}

TEST(DiskStore, AFileReachedThroughALinkIsReplacedWhereItLives) {
  TempDir dir;
  fs::create_directory(dir.path / "real");
  write(dir.path / "real" / "LEAGDAT", "OLD");
  fs::create_symlink("real/LEAGDAT", dir.path / "LEAGDAT");
  DiskStore store(dir.path.string());
  store.replace("LEAGDAT", "NEW");
  EXPECT_TRUE(fs::is_symlink(dir.path / "LEAGDAT"));
  EXPECT_EQ(file_contents(dir.path / "real" / "LEAGDAT"), "NEW");
}

// Opening a FIFO or a device for reading may block for good: none of them is opened.
TEST(DiskStore, WhatIsNoRegularFileIsRefusedWithoutBlocking) {
  TempDir dir;
  struct Case {
    const char* kind;
    void (*make)(const fs::path&);
  } cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a character device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a socket",
       [](const fs::path& p) {
         const int s = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
         ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         close(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto file = dir.path / "LEAGDAT";
    fs::remove_all(file);
    c.make(file);
    DiskStore store(dir.path.string());
    try {
      store.read("LEAGDAT");
      ADD_FAILURE() << "read";
    } catch (const NotARegularFile& refused) {
      EXPECT_EQ(refused.kind, c.kind);
      EXPECT_EQ(std::string(refused.what()), "LEAGDAT is " + std::string(c.kind) + ", not a regular file");
    }
  }
}

// Made read-only by its owner, the league file is not replaced by a rename behind his back.
TEST(DiskStore, AReadOnlyLeagueFileIsNotReplaced) {
  TempDir dir;
  const auto file = dir.path / "LEAGDAT";
  write(file, "OLD");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const uid_t nobody = 65534;
  if (geteuid() == 0) {  // the super-user may write anything: the save is made as nobody
    ASSERT_EQ(chown(dir.path.c_str(), nobody, nobody), 0);
  }
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
    DiskStore store(dir.path.string());
    try {
      store.replace("LEAGDAT", "NEW");
    } catch (const Failure& e) {
      _exit(std::string(e.what()) == "cannot write LEAGDAT: Permission denied" ? 0 : 4);
    }
    _exit(5);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(file_contents(file), "OLD");
  EXPECT_EQ(names_in(dir.path), std::set<std::string>{"LEAGDAT"}) << "no temporary file left";
}

TEST(DiskStore, FailuresLeaveTheOldFileAndSaySo) {
  TempDir dir;
  fs::create_directory(dir.path / "LEAGDAT");  // cannot be replaced by a file
  DiskStore store(dir.path.string());
  EXPECT_THROW(store.replace("LEAGDAT", "NEW"), Failure);
  EXPECT_TRUE(fs::is_directory(dir.path / "LEAGDAT"));
  EXPECT_EQ(names_in(dir.path), std::set<std::string>{"LEAGDAT"}) << "no temporary file left";

  DiskStore nowhere((dir.path / "missing").string());
  EXPECT_THROW(nowhere.replace("LEAGDAT", "NEW"), Failure);
}

// A file that could not be read to its end is kept as it is, whatever it holds: by a hard link,
// or by a copy where the file system refuses links; an existing backup is never overwritten.
TEST(DiskStore, TheOldFileIsKeptUnderTheNextFreeBackupName) {
  TempDir dir;
  const auto file = dir.path / "LEAGDAT";
  {
    // Larger than any league file: it is never read whole.
    std::ofstream out(file, std::ios::binary);
    out << "HUGE";
  }
  fs::resize_file(file, (64u << 20) + 10);
  FailingCalls calls;
  DiskStore store(dir.path.string(), calls);
  League lg;
  ASSERT_FALSE(load_league(lg, store).complete);
  struct stat old_info {};
  ASSERT_EQ(stat(file.c_str(), &old_info), 0);

  EXPECT_EQ(store.backup_name("LEAGDAT"), "LEAGDAT.BAK");
  save_league(lg, store, true);
  struct stat kept {};
  ASSERT_EQ(stat((dir.path / "LEAGDAT.BAK").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, old_info.st_ino) << "a hard link to the old file";
  EXPECT_EQ(file_contents(file), format_league(lg));

  write(dir.path / "LEAGDAT.BAK.2", "SOMEONE ELSE'S");
  EXPECT_EQ(store.backup_name("LEAGDAT"), "LEAGDAT.BAK.3");
  write(file, "SECOND OLD");
  calls.fail(FailingCalls::Call::link, EXDEV);  // links refused: a copy
  save_league(lg, store, true);
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT.BAK.3"), "SECOND OLD");
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT.BAK.2"), "SOMEONE ELSE'S");
  EXPECT_EQ(kept.st_size, static_cast<off_t>((64u << 20) + 10));
  EXPECT_EQ(names_in(dir.path),
            (std::set<std::string>{"LEAGDAT", "LEAGDAT.BAK", "LEAGDAT.BAK.2", "LEAGDAT.BAK.3"}));
}

// A name that cannot be read at all (a link that leads round in a circle) is kept as it is.
TEST(DiskStore, ALinkThatCannotBeFollowedIsKeptAsItIs) {
  TempDir dir;
  fs::create_symlink("LEAGDAT", dir.path / "LEAGDAT");
  DiskStore store(dir.path.string());
  League lg;
  ASSERT_FALSE(load_league(lg, store).complete);
  save_league(lg, store, true);
  EXPECT_TRUE(fs::is_symlink(dir.path / "LEAGDAT.BAK"));
  EXPECT_EQ(fs::read_symlink(dir.path / "LEAGDAT.BAK"), "LEAGDAT");
  EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), format_league(lg));
  EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"LEAGDAT", "LEAGDAT.BAK"}));
}

// A child process that holds the lock on dir/LEAGDAT until it is killed; -1 if it could not.
pid_t lock_in_child(const fs::path& dir) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    DiskStore store(dir.string());
    LeagueLock lock = store.lock("LEAGDAT");
    store.read("LEAGDAT");  // closing another descriptor of the file must not free it
    const char ok = lock.held() ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char ok = 0;
  const bool held = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
  close(ready[0]);
  return held ? pid : -1;
}

TEST(DiskStore, OneLeagueIsOpenedByOneProcessAndAKillFreesIt) {
  TempDir dir;
  write(dir.path / "LEAGDAT", "LEAGUE");
  fs::create_symlink("LEAGDAT", dir.path / "OTHER");
  const pid_t holder = lock_in_child(dir.path);
  ASSERT_GT(holder, 0);
  DiskStore store(dir.path.string());
  for (const char* name : {"LEAGDAT", "OTHER"}) {  // the same file under another name
    SCOPED_TRACE(name);
    try {
      store.lock(name);
      ADD_FAILURE() << "locked twice";
    } catch (const LeagueInUse& in_use) {
      EXPECT_EQ(in_use.pid, holder);
      EXPECT_NE(std::string(in_use.what()).find("(process " + std::to_string(holder) + ")"),
                std::string::npos);
    }
  }
  // A hard link elsewhere has no lock file in common: the file itself is locked too.
  fs::create_directory(dir.path / "elsewhere");
  fs::create_hard_link(dir.path / "LEAGDAT", dir.path / "elsewhere" / "LEAGDAT");
  DiskStore elsewhere((dir.path / "elsewhere").string());
  try {
    elsewhere.lock("LEAGDAT");
    ADD_FAILURE() << "locked twice through a hard link";
  } catch (const LeagueInUse& in_use) {
    EXPECT_EQ(in_use.pid, holder);
  }
  EXPECT_EQ(names_in(dir.path / "elsewhere"), std::set<std::string>{"LEAGDAT"}) << "no lock file left";
  fs::remove_all(dir.path / "elsewhere");

  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  {
    LeagueLock lock = store.lock("LEAGDAT");
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(fs::exists(dir.path / "LEAGDAT.fairwick-lock"));
  }
  EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"LEAGDAT", "OTHER"}))
      << "the lock file goes with the lock";
}

TEST(DiskStore, LeftoversOfACutSaveAreRemovedAndNothingElse) {
  TempDir dir;
  const std::set<std::string> kept = {"LEAGDAT",
                                      "LEAGDAT.BAK",
                                      "LEAGDAT.fairwick-new-",
                                      "LEAGDAT.fairwick-new-abc",
                                      "LEAGDAT.fairwick-new-a.c123",
                                      "OTHER.fairwick-new-aB3xYz",
                                      "LEAGDAT.fairwick-lock"};
  for (const auto& name : kept) write(dir.path / name, "x");
  for (const char* name : {"LEAGDAT.fairwick-new-aB3xYz", "LEAGDAT.fairwick-old-000000"})
    write(dir.path / name, "x");
  fs::create_directory(dir.path / "LEAGDAT.fairwick-new-zzzzzz");  // not a file FAIRWICK made
  DiskStore store(dir.path.string());
  store.remove_leftovers("LEAGDAT");
  std::set<std::string> want = kept;
  want.insert("LEAGDAT.fairwick-new-zzzzzz");
  EXPECT_EQ(names_in(dir.path), want);
}

}  // namespace
}  // namespace fairwick::league
