// A lock file that some other hand made a directory or a link: the start says which file is in
// the way and that it may go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "storage/files.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

namespace fs = std::filesystem;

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
