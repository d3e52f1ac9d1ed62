// A new league file: the built-in empty league, written only where nothing has the name yet,
// and never left half-written, whichever step of the writing fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "league/league.hpp"
#include "storage/league_file.hpp"
#include "storage/new_league.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::TempDir;
namespace fs = std::filesystem;
using Call = FailingCalls::Call;

// Comparing the bytes first lets the load and save below stand for the example file as well as for
// the template.
TEST(NewLeagueFile, TheBuiltInTemplateIsTheExampleFileAndAnEmptyLeague) {
  const std::string example = file_contents(fs::path(FAIRWICK_EXAMPLES) / "new" / "LEAGDAT");
  // Two empty texts would compare equal, so an empty example ends the test here.
  ASSERT_FALSE(example.empty());
  EXPECT_EQ(std::string(new_league_template()), example);
  League league;
  const LoadReport loaded = parse_league(new_league_template(), league);
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(league.players(), 0);
  EXPECT_EQ(format_league(league), example);  // a save of it changes nothing
}

TEST(NewLeagueFile, WritesTheBytesWithTheUsualPermissions) {
  const TempDir dir;
  const fs::path file = dir.path / "LEAGDAT";
  // The mask belongs to the whole process and cuts bits from the mode of a new file. It is set to
  // 022 so that the result does not depend on who runs the test, and put back before the first
  // assertion.
  const mode_t old_mask = ::umask(022);
  create_league_file(file.string(), new_league_template());
  ::umask(old_mask);
  EXPECT_EQ(file_contents(file), std::string(new_league_template()));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask 07777 drops the file type but keeps the set-id and sticky bits, so one of those set
  // by mistake would fail here too.
  EXPECT_EQ(info.st_mode & 07777, 0644U);
}

// Each case makes something under the name LEAGDAT, expects LeagueFileExists, and then checks that
// what it made is unchanged.
TEST(NewLeagueFile, RefusesEveryKindOfExistingNameAndLeavesItAsItWas) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& dir);
    void (*check)(const fs::path& dir);
  };
  const Case cases[] = {
      {"a league file",
       [](const fs::path& d) { std::ofstream(d / "LEAGDAT", std::ios::binary) << "MY LEAGUE\r\n"; },
       [](const fs::path& d) { EXPECT_EQ(file_contents(d / "LEAGDAT"), "MY LEAGUE\r\n"); }},
      {"an empty file", [](const fs::path& d) { std::ofstream(d / "LEAGDAT").close(); },
       [](const fs::path& d) { EXPECT_EQ(fs::file_size(d / "LEAGDAT"), 0U); }},
      {"a link that leads nowhere",
       [](const fs::path& d) { fs::create_symlink(d / "elsewhere", d / "LEAGDAT"); },
       [](const fs::path& d) {
         // is_symlink looks at the link itself, whereas exists follows it and would say false even
         // before the call.
         EXPECT_TRUE(fs::is_symlink(d / "LEAGDAT"));
         EXPECT_FALSE(fs::exists(d / "elsewhere"));  // not made through the link
       }},
      {"a link to a league file",
       [](const fs::path& d) {
         std::ofstream(d / "real", std::ios::binary) << "REAL\r\n";
         fs::create_symlink(d / "real", d / "LEAGDAT");
       },
       [](const fs::path& d) { EXPECT_EQ(file_contents(d / "real"), "REAL\r\n"); }},
      {"a directory", [](const fs::path& d) { fs::create_directory(d / "LEAGDAT"); },
       [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "LEAGDAT")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own for each case keeps the name free for the next `make`.
    const TempDir dir;
    c.make(dir.path);
    EXPECT_THROW(create_league_file((dir.path / "LEAGDAT").string(), new_league_template()),
                 LeagueFileExists);
    c.check(dir.path);
  }
}

TEST(NewLeagueFile, AFolderThatIsNotThereIsAFailureNotAnExistingFile) {
  const TempDir dir;
  // Only the parent folder is absent, so nothing has the name and LeagueFileExists would be the
  // wrong answer.
  const fs::path file = dir.path / "missing" / "LEAGDAT";
  try {
    create_league_file(file.string(), new_league_template());
    FAIL() << "no failure";
  } catch (const LeagueFileExists&) {
    FAIL() << "taken for an existing file";
  } catch (const Failure& e) {
    EXPECT_NE(std::string(e.what()).find("cannot create"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST(NewLeagueFile, AFileThatCannotBeWrittenWholeIsRemovedAgain) {
  const TempDir dir;
  const fs::path file = dir.path / "LEAGDAT";
  // The file system takes only 10 bytes of any file: the write fails part-way.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 10;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error instead, so this must come before the limit is set.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is only noted while the limit holds, because it applies to every file this process
  // writes, a test report included. LeagueFileExists leaves it false and so fails the test.
  bool failed = false;
  try {
    create_league_file(file.string(), new_league_template());
  } catch (const LeagueFileExists&) {
  } catch (const Failure&) {
    failed = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(fs::exists(file));
}

// A new league file whose write, sync, close or directory sync fails: the failure is told and no
// league file is left that may be short.
TEST(NewLeagueFileFaults, EachFailedStepIsToldAndLeavesNoFile) {
  struct Case {
    const char* what;
    Call call;
    // Counted among calls of the same kind: the file's sync is fsync 1, the directory's is fsync
    // 2.
    int nth;
  };
  const Case cases[] = {
      {"write", Call::write_all, 1},
      {"file sync", Call::fsync, 1},
      {"close", Call::close, 1},
      {"directory sync", Call::fsync, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const std::filesystem::path file = dir.path / "LEAGDAT";
    FailingCalls calls;
    // With `nth` 2 the first fsync takes the countdown from 2 to 1 and is really made; the second
    // reaches 0 and fails. The fault is then used up, so calls made while cleaning up go through.
    calls.fail(c.call, ENOSPC, c.nth);
    try {
      create_league_file(file.string(), new_league_template(), calls);
      ADD_FAILURE() << "no failure";
    } catch (const LeagueFileExists&) {
      ADD_FAILURE() << "taken for an existing file";
    } catch (const Failure& e) {
      // All four steps get the same error number, so one text fits them all.
      EXPECT_EQ(std::string(e.what()), "cannot write " + file.string() + ": No space left on device");
    }
    // This holds even for the directory sync, which fails after the file's own sync has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
}  // namespace fairwick::league
