// The secretary's week in the real program: the auxiliary entries, every team listed and its
// points updated, the sheet for this week, the roll-over and next week, on the demo league,
// with the printout going to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/demo_week.hpp"
#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct WeeklySheetRun : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT",
                               dir.path / "LEAGDAT");
  }
};

TEST_F(WeeklySheetRun, AWholeWeekOnTheDemoLeague) {
  PtySession s({FAIRWICK_BINARY, "--printer", "printer.txt"}, dir.path.string());
  ASSERT_TRUE(at(s, 4, 28, "FAIRWICK"));
  s.send("9");  // past the title
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));

  s.send("6");
  ASSERT_TRUE(at(s, 1, 12, "TO END ENTRIES IN THE FOLLOWING FOUR CATAGORIES"));
  s.send("keane\r");
  ASSERT_TRUE(at(s, 11, 3, "SUBSTITUTING FOR WHO?"));
  s.send("anderson\r");
  ASSERT_TRUE(at(s, 13, 15, "ANDERSON BILL"));
  s.send("\r\r\rpet\r\rhend\ryoung\rpet\rcamp\r");
  ASSERT_TRUE(at(s, 13, 38, "Y/N"));  // the print routine after the fourth low net
  s.send("n");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));

  s.send("7");
  ASSERT_TRUE(at(s, 1, 28, "DISPLAY TEAM AND HDCP."));
  s.send("1\r");
  ASSERT_TRUE(at(s, 23, 30, "ENTER FOR MAIN MENU"));
  EXPECT_EQ(s.text(s.top() + 6, s.left() + 30, 14), "CAMPBELL JIM  ");  // the lowest handicap first
  EXPECT_EQ(s.text(s.top() + 9, s.left() + 30, 30), "ANDERSON BILL     0      SUB 1") << s.dump();
  s.send("u");
  for (int t = 2; t <= 8; ++t) {
    ASSERT_TRUE(at(s, 23, 30, "ENTER FOR MAIN MENU"));
    s.send("v");
    ASSERT_TRUE(at(s, 1, 28, "DISPLAY TEAM AND HDCP."));
    s.send(std::to_string(t) + "\r");
    ASSERT_TRUE(at(s, 2, 42, std::to_string(t)));
    ASSERT_TRUE(at(s, 23, 30, "ENTER FOR MAIN MENU"));
    s.send("u");
  }
  s.send("\r");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));

  ASSERT_NO_FATAL_FAILURE(print_the_week(s));

  const std::string sheet = file_contents(dir.path / "printer.txt");
  EXPECT_EQ(sheet.rfind("                     BIRCHWOOD VALLEY MEN'S LEAGUE GOLF LEAGUE\r\n", 0), 0u)
      << sheet;
  EXPECT_EQ(count(sheet, "                           THIS WEEK WEDNESDAY JULY 1\r\n"), 1);
  EXPECT_EQ(count(sheet, "                           NEXT WEEK WEDNESDAY JULY 8\r\n"), 1);
  EXPECT_EQ(count(sheet, " vs. "), 8);
  // Eight teams of four: a page after each week's pairs, one after the summary, one at the end.
  EXPECT_EQ(count(sheet, "\f"), 4);
  EXPECT_EQ(count(sheet, "\r\n\f\r\n"), 4);
  EXPECT_EQ(sheet.substr(sheet.size() - 3), "\f\r\n");
  EXPECT_EQ(count(sheet, "SUB 1"), 1);
  EXPECT_NE(sheet.find("    1  12  KEANE HAL"), std::string::npos);
  EXPECT_NE(sheet.find("  33   KEANE HAL"), std::string::npos);  // first in the substitutes list
  EXPECT_NE(sheet.find("REGULAR PLAYER LIST"), std::string::npos);
  EXPECT_EQ(count(sheet, "\n") - count(sheet, "\r\n"), 2);  // the summary's two line feeds
}

}  // namespace
}  // namespace fairwick::e2e
