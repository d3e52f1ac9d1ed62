// Tests of the compiled terminfo reader: entries compiled by the system's own tic, looked up as
// the terminfo library does, and damaged entries that must read as "no repeat" without harm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/terminfo.hpp"
#include "support/fixtures.hpp"

namespace fairwick::console {
namespace {

namespace fs = std::filesystem;

// A folder of entries compiled from source text by tic, removed with the test.
class CompiledEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tic >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tic (ncurses-bin) is not installed";
    char pattern[] = "/tmp/fairwick-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Compiles `source` into the folder `db` below the test's folder; the folder's path.
  std::string compile(const std::string& source, const std::string& db = "db") {
    const fs::path src = root_ / (db + ".src");
    std::ofstream(src) << source;
    const fs::path out = root_ / db;
    fs::create_directories(out);
    const std::string command = "tic -x -o '" + out.string() + "' '" + src.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << source;
    return out.string();
  }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

constexpr const char* ansi_rep = "rep=%p1%c\\E[%p2%{1}%-%db";

TEST_F(CompiledEntries, RepeatIsFoundOnlyInItsAnsiForm) {
  const struct {
    const char* name;
    std::string capabilities;
    bool repeat;
  } cases[] = {
      {"fw-ansi", std::string("cols#80, lines#25, ") + ansi_rep + ",", true},
      // Numbers too large for 16 bits make tic write the 32-bit layout.
      {"fw-wide", std::string("cols#80, colors#0x1000000, ") + ansi_rep + ",", true},
      {"fw-none", "cols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH,", false},
      {"fw-other", "cols#80, rep=%p1%c%p2%d,", false},
      {"fw-cancelled", "rep@, use=fw-ansi,", false},
      {"fw-inherited", "cols#132, use=fw-ansi,", true},
  };
  std::string source;
  for (const auto& c : cases) source += std::string(c.name) + "|test entry,\n\t" + c.capabilities + "\n";
  const std::string db = compile(source);
  const ScopedEnv terminfo("TERMINFO", db);
  for (const auto& c : cases) {
    const std::string entry = terminfo_entry(c.name);
    ASSERT_FALSE(entry.empty()) << c.name;
    EXPECT_EQ(has_ansi_repeat(entry), c.repeat) << c.name;
  }
  EXPECT_EQ(static_cast<unsigned char>(terminfo_entry("fw-wide")[0]), 01036 & 0xFF)
      << "not the 32-bit layout";
}

TEST_F(CompiledEntries, DamagedEntriesReadAsNoRepeat) {
  const std::string db = compile(std::string("fw-ansi|test entry,\n\tcols#80, ") + ansi_rep + ",\n");
  const ScopedEnv terminfo("TERMINFO", db);
  const std::string entry = terminfo_entry("fw-ansi");
  ASSERT_TRUE(has_ansi_repeat(entry));
  // Every cut of the file, and every byte of its header set to the largest and the smallest
  // count, stays inside the entry.
  for (std::size_t n = 0; n + 1 < entry.size(); ++n) {
    EXPECT_FALSE(has_ansi_repeat(entry.substr(0, n))) << "cut at " << n;
  }
  for (std::size_t at = 0; at < 12; ++at) {
    for (const char value : {'\x00', '\x7f', '\xff'}) {
      std::string damaged = entry;
      damaged[at] = value;
      (void)has_ansi_repeat(damaged);
    }
  }
  EXPECT_FALSE(has_ansi_repeat(""));
  EXPECT_FALSE(has_ansi_repeat(std::string(12, '\xff')));
}

TEST_F(CompiledEntries, LookupFollowsTheTerminfoLibrarysOrder) {
  const std::string first = compile(std::string("fw-both|first,\n\tcols#80, ") + ansi_rep + ",\n", "first");
  const std::string second =
      compile("fw-both|second,\n\tcols#80,\nfw-second|second only,\n\tcols#80,\n", "second");
  const ScopedEnv home("HOME", root_.string());
  {
    const ScopedEnv terminfo("TERMINFO", first);
    const ScopedEnv dirs("TERMINFO_DIRS", second);
    EXPECT_TRUE(has_ansi_repeat(terminfo_entry("fw-both"))) << "$TERMINFO comes before $TERMINFO_DIRS";
    EXPECT_FALSE(terminfo_entry("fw-second").empty());
  }
  {
    const ScopedEnv terminfo("TERMINFO", std::nullopt);
    const ScopedEnv dirs("TERMINFO_DIRS", second + "::" + first);
    EXPECT_FALSE(has_ansi_repeat(terminfo_entry("fw-both")))
        << "the folders of $TERMINFO_DIRS in their order";
  }
  {
    // ~/.terminfo is read when $TERMINFO is not set.
    const ScopedEnv terminfo("TERMINFO", std::nullopt);
    const ScopedEnv dirs("TERMINFO_DIRS", second);
    fs::rename(first, root_ / ".terminfo");
    EXPECT_TRUE(has_ansi_repeat(terminfo_entry("fw-both")));
  }
}

TEST(TerminfoLookup, NamesThatWouldLeaveTheFoldersAreRefused) {
  for (const char* name : {"", ".", "..", "../x/xterm", "x/../xterm", "/etc/passwd"})
    EXPECT_EQ(terminfo_entry(name), "") << name;
}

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
