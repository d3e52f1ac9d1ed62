// The league file on disk: replaced whole, permissions and links kept, failures reported, the
// old file kept by a link, one FAIRWICK per league (and a lock file in the way named), and
// nothing of a save left lying about.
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
#include "support/child_process.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::names_in;
using fairwick::testing::NoLinks;
using fairwick::testing::TempDir;
namespace fs = std::filesystem;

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
  const int status = fairwick::testing::status_of_child([&] {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
    DiskStore store(dir.path.string());
    try {
      store.replace("LEAGDAT", "NEW");
    } catch (const Failure& e) {
      _exit(std::string(e.what()) == "cannot write LEAGDAT: Permission denied" ? 0 : 4);
    }
    _exit(5);
  });
  ASSERT_NE(status, -1);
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

// Each call of a save that keeps a backup, failing in turn: the save fails with the call's
// reason, and LEAGDAT and its directory are as they were.
TEST(DiskStore, EachFailingCallOfASaveLeavesTheOldFileAndSaysWhy) {
  using Call = FailingCalls::Call;
  struct Case {
    const char* what;
    Call call;
    int nth;  // of the save's calls of that kind
    int error;
    const char* reason;   // before ": " and the error's text
    bool copies = false;  // links are refused, so the second names are copies
    // The old file must be kept in the history: "" when not, else the history's folder as it
    // stands before the save, "none" or "empty".
    std::string history = {};
  };
  const Case cases[] = {
      {"the name looked at", Call::lstat, 1, EIO, "cannot write LEAGDAT"},
      {"the right to write", Call::faccessat, 1, EACCES, "cannot write LEAGDAT"},
      {"the new file made", Call::make_temporary, 1, ENOSPC, "cannot create a new LEAGDAT"},
      {"the old file looked at", Call::stat, 1, EIO, "cannot write LEAGDAT"},
      {"the new file's permissions", Call::fchmod, 1, EPERM, "cannot set the permissions of a new LEAGDAT"},
      {"the new file written", Call::write_all, 1, ENOSPC, "cannot write LEAGDAT"},
      {"the new file synced", Call::fsync, 1, EIO, "cannot write LEAGDAT to the disk"},
      {"the new file closed", Call::close, 1, EIO, "cannot write LEAGDAT"},
      {"the backup linked", Call::link, 1, EIO, "cannot keep LEAGDAT as LEAGDAT.BAK"},
      {"the second name linked", Call::link, 2, EIO, "cannot keep the old LEAGDAT while saving"},
      {"the rename", Call::rename, 1, EIO, "cannot replace LEAGDAT"},
      {"the directory synced", Call::fsync, 2, EIO, "cannot write LEAGDAT to the disk"},
      {"the old file opened to copy", Call::open, 1, EIO, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the old file's copy looked at", Call::fstat, 1, EIO, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the copy made", Call::open, 2, ENOSPC, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the copy's permissions", Call::fchmod, 2, EPERM, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the old file read", Call::read, 1, EIO, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the copy written", Call::write_all, 2, ENOSPC, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the copy synced", Call::fsync, 2, EIO, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the copy closed", Call::close, 2, EIO, "cannot keep LEAGDAT as LEAGDAT.BAK", true},
      {"the second name's copy closed", Call::close, 3, EIO, "cannot keep the old LEAGDAT while saving",
       true},
      {"the history's folder made", Call::mkdir, 1, EIO, "cannot keep the old LEAGDAT in LEAGDAT.history/",
       false, "none"},
      {"the history's folder read", Call::opendir, 1, EIO, "cannot keep the old LEAGDAT in LEAGDAT.history/",
       false, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write(dir.path / "LEAGDAT", "OLD");
    if (c.history == "empty") fs::create_directory(dir.path / "LEAGDAT.history");
    const std::set<std::string> before = names_in(dir.path);
    NoLinks no_links;  // each second name of the old file is a copy
    FailingCalls links;
    FailingCalls& calls = c.copies ? no_links : links;
    DiskStore store(dir.path.string(), calls);
    if (!c.history.empty()) store.require_history();
    calls.fail(c.call, c.error, c.nth);
    try {
      store.replace_keeping_old("LEAGDAT", "NEW");
      ADD_FAILURE() << "saved";
    } catch (const Failure& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.reason) + ": " + std::strerror(c.error));
    }
    EXPECT_EQ(file_contents(dir.path / "LEAGDAT"), "OLD");
    EXPECT_EQ(names_in(dir.path), before) << "no temporary file left";
    if (c.history == "empty") {
      EXPECT_TRUE(fs::is_empty(dir.path / "LEAGDAT.history"));
    }
  }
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

// A lock file that some other hand made a directory or a link: the start says which file is in
// the way and that it may go.
TEST(LockInTheWay, TheMessageNamesTheFileAndSaysItMayBeRemoved) {
  const struct {
    const char* kind;
    void (*make)(const fs::path& lock, const fs::path& dir);
  } cases[] = {
      {"a directory", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
      {"a symbolic link",
       [](const fs::path& lock, const fs::path& dir) { fs::create_symlink(dir / "gone", lock); }},
      {"a symbolic link",
       [](const fs::path& lock, const fs::path& dir) { fs::create_directory_symlink(dir, lock); }},
  };
  for (const auto& c : cases) {
    fairwick::testing::TempDir dir;
    std::ofstream(dir.path / "LEAGDAT") << fairwick::testing::small_league_file;
    const fs::path lock = dir.path / "LEAGDAT.fairwick-lock";
    c.make(lock, dir.path);
    DiskStore store(dir.path.string());
    try {
      store.lock("LEAGDAT");
      ADD_FAILURE() << "locked through " << c.kind;
    } catch (const Failure& e) {
      EXPECT_EQ(std::string(e.what()),
                "cannot lock LEAGDAT: " + lock.string() + " is " + c.kind +
                    " in the way of the lock; it can be removed when no FAIRWICK is running");
    }
    fs::remove(lock);
    EXPECT_TRUE(store.lock("LEAGDAT").held()) << "once it is removed";
  }
}

}  // namespace
}  // namespace fairwick::league
