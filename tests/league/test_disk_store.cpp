// The league file on disk: replaced whole, permissions and links kept, failures reported.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/failure.hpp"
#include "league/files.hpp"
#include "league/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;

// The directory is counted after the replacement, so a temporary file left beside LEAGDAT would
// make two entries.
TEST(DiskStore, ReplacesWholeAndKeepsPermissions) {
  TempDir dir;
  const auto file = dir.path / "LEAGDAT";
  std::ofstream(file, std::ios::binary) << "OLD";
  // Under the common umask of 022 a newly created file gets 0644, so 0640 shows whether the old
  // mode was carried over.
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  DiskStore store(dir.path.string());
  store.replace("LEAGDAT", "NEW\r\n");
  EXPECT_EQ(file_contents(file), "NEW\r\n");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file left";

  const FileRead read = store.read("LEAGDAT");
  EXPECT_TRUE(read.exists);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.bytes, "NEW\r\n");
  EXPECT_FALSE(store.read("NOTHERE").exists);
}

TEST(DiskStore, AFileReachedThroughALinkIsReplacedWhereItLives) {
  TempDir dir;
  std::filesystem::create_directory(dir.path / "real");
  std::ofstream(dir.path / "real" / "LEAGDAT", std::ios::binary) << "OLD";
  // The link's target is relative, so it resolves from the directory that holds the link and not
  // from the working directory.
  std::filesystem::create_symlink("real/LEAGDAT", dir.path / "LEAGDAT");
  DiskStore store(dir.path.string());
  store.replace("LEAGDAT", "NEW");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "LEAGDAT"));
  EXPECT_EQ(file_contents(dir.path / "real" / "LEAGDAT"), "NEW");
}

TEST(DiskStore, FailuresLeaveTheOldFileAndSaySo) {
  TempDir dir;
  std::filesystem::create_directory(dir.path / "LEAGDAT");  // cannot be replaced by a file
  DiskStore store(dir.path.string());
  EXPECT_THROW(store.replace("LEAGDAT", "NEW"), Failure);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "LEAGDAT"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file left";

  // A directory under the file's name exists but cannot be read as a file, which must stay
  // distinct from the missing name tested above.
  const FileRead read = store.read("LEAGDAT");
  EXPECT_TRUE(read.exists);
  EXPECT_FALSE(read.complete);

  DiskStore nowhere((dir.path / "missing").string());
  EXPECT_THROW(nowhere.replace("LEAGDAT", "NEW"), Failure);
}

// The league holds at best part of the file after such a read, and a save would put that part in
// place of the whole. The load's outcome therefore has to reach the later save, which throws.
TEST(DiskStore, SavingAfterAnIncompleteReadFailsRatherThanLoseTheFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.path / "LEAGDAT");
  DiskStore store(dir.path.string());
  League lg;
  EXPECT_FALSE(load_league(lg, store).complete);
  EXPECT_THROW(save_league(lg, store, true), Failure);
}

}  // namespace
}  // namespace fairwick::league
