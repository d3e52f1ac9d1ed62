// Finding and reading the compiled terminfo entry of a terminal type.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/terminfo.hpp"
#include "support/fixtures.hpp"

namespace fairwick::console {
namespace {

using fairwick::testing::TempDir;

void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// $TERMINFO and $TERMINFO_DIRS name the test's folder alone, so that the system's entries are
// not looked at.
struct TerminfoDir : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    setenv("TERMINFO", dir.path.c_str(), 1);
    setenv("TERMINFO_DIRS", dir.path.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TERMINFO");
    unsetenv("TERMINFO_DIRS");
  }
};

TEST_F(TerminfoDir, ReadsTheEntryWholeUnderItsLetterOrItsHexFolder) {
  // Larger than one read, with bytes of every value.
  std::string entry;
  for (int i = 0; i < 10000; ++i) entry += static_cast<char>(i * 7 % 256);
  write_file(dir.path / "q" / "qterm", entry);
  write_file(dir.path / "7a" / "zterm", "z entry");
  write_file(dir.path / "c3" / "\xc3\xa9term", "e entry");
  EXPECT_EQ(terminfo_entry("qterm"), entry);
  EXPECT_EQ(terminfo_entry("zterm"), "z entry");
  EXPECT_EQ(terminfo_entry("\xc3\xa9term"), "e entry");  // a first byte above 0x7f: folder c3
  EXPECT_EQ(terminfo_entry("missing"), "");
  std::filesystem::create_directories(dir.path / "d" / "dirterm");
  EXPECT_EQ(terminfo_entry("dirterm"), "");  // a folder by the name is no entry
}

}  // namespace
}  // namespace fairwick::console
