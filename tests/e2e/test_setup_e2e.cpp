// The set-up utilities in the real program: the menu from the main menu, the statistics
// printout to a spool file, a reset, and the save that keeps it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SetupE2e, PrintoutResetAndSave) {
  fairwick::testing::TempDir dir;
  std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << fairwick::testing::small_league_file;
  PtySession s({FAIRWICK_BINARY, "--printer", "printer.txt"}, dir.path.string());
  ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
  s.send("9");
  ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.wait_for_text(2, 30, " SET-UP UTILITIES ")) << s.dump();
  EXPECT_EQ(s.text(20, 26, 22), "R) RETURN TO MAIN MENU");

  s.send("p");
  const auto printout = dir.path / "printer.txt";
  // The screen does not change while it prints: look at the file every few milliseconds.
  const auto printed = [&] { return read_file(printout).find("HDCP- 5 \r\n") != std::string::npos; };
  for (int i = 0; i < 500 && !printed(); ++i) s.pump_for(Millis(20));
  ASSERT_TRUE(printed());
  EXPECT_EQ(
      read_file(printout),
      "\r\n 1  SMITH JOHN\r\n0 0 0 0 0 0 0 0 92 88 95 90 85 99 87 91 93 89 86 94 ,POINTS-12,HDCP- 14 \r\n"
      "\r\n 2  JONES AL\r\n80 80 80 80 80 80 80 79 79 79 0 0 0 0 0 0 0 0 0 0 ,POINTS-3.5,HDCP- 5 \r\n");

  s.send("3");
  ASSERT_TRUE(s.wait_for_text(12, 28, " ARE YOU SURE ?? ")) << s.dump();
  s.send("y");
  ASSERT_TRUE(s.wait_for_text(12, 38, " DONE ")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text(2, 30, " SET-UP UTILITIES ")) << s.dump();
  s.send("r");
  ASSERT_TRUE(s.wait_for_text(4, 25, "THIS SYSTEM HANDLES 100 PLAYERS")) << s.dump();
  s.send("x");
  ASSERT_TRUE(s.wait_for_text(2, 32, " EXIT ROUTINE ")) << s.dump();
  s.send("S");
  ASSERT_TRUE(s.wait_for_text(10, 24, "CURRENT DATA HAS BEEN SAVED")) << s.dump();
  s.send("X");
  EXPECT_EQ(s.wait_exit(), 0);

  const std::string saved = read_file(dir.path / "LEAGDAT");
  EXPECT_NE(saved.find("14.42,1,0\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("5.011998,S,0\r\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace fairwick::e2e
