// The print service's library in the real program: no run maps it but one with --print-service,
// and one that cannot load it says so before it takes the terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

bool maps_libcups(const PtySession& s) {
  std::ifstream maps("/proc/" + std::to_string(s.pid()) + "/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty());
  return text.find("/libcups.so") != std::string::npos;
}

TEST(PrintServiceLibrary, OnlyTheRunThatPrintsThroughTheServiceMapsLibcups) {
  // No scheduler answers the print service's run, so that it starts whatever queues this machine has.
  const std::vector<std::vector<std::string>> runs = {
      {FAIRWICK_BINARY, "--printer", "printer.txt"},
      {"env", "CUPS_SERVER=/nonexistent/cups.sock", FAIRWICK_BINARY, "--print-service=office"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args.back());
    LeagueDir dir;
    PtySession s(args, dir.path());
    ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
    EXPECT_EQ(maps_libcups(s), args.back() != "printer.txt");
    s.send("9xX");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST(PrintServiceLibrary, ALibraryThatCannotBeLoadedEndsTheRunBeforeTheScreens) {
  LeagueDir dir;
  fairwick::testing::TempDir libraries;
  std::ofstream(libraries.path / "libcups.so.2") << "not a library\n";
  PtySession s({"env", "LD_LIBRARY_PATH=" + libraries.path.string(), FAIRWICK_BINARY, "--print-service"},
               dir.path());
  EXPECT_EQ(s.wait_exit(), 1);
  const std::string out = s.transcript();
  EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "the terminal was never taken";
  EXPECT_EQ(out.rfind("fairwick: print service: libcups cannot be loaded: ", 0), 0U) << out;
  EXPECT_NE(out.find("libcups.so.2: "), std::string::npos) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
  EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
}

}  // namespace
}  // namespace fairwick::e2e
