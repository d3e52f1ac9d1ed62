// Where printed items land on the screen and on the printer.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "printing/printer.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::console {
namespace {

using testing::MemoryPort;
using testing::ScriptedKeys;

struct ScreenTest : ::testing::Test {
  ScriptedKeys keys;
  Console c{keys, nullptr};
  std::string row(int r) const { return testing::trimmed(c.screen().row_text(r)); }
};

TEST_F(ScreenTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  const std::string text(31, 'A');
  c.locate(2, 55);
  c.print_text(text, End::stay);
  EXPECT_EQ(c.screen().row(), 3);
  EXPECT_EQ(row(3), text);
  EXPECT_EQ(row(2), "");

  c.clear_screen();
  c.locate(2, 50);
  c.print_text(text, End::stay);  // fills columns 50 to 80 exactly
  EXPECT_EQ(row(2), std::string(49, ' ') + text);
  EXPECT_EQ(c.screen().row(), 2);
  EXPECT_EQ(c.screen().col(), 81);
  c.print_line();  // a pending wrap gives only one line end
  EXPECT_EQ(c.screen().row(), 3);
  EXPECT_EQ(c.screen().col(), 1);
}

TEST_F(ScreenTest, AnEmptyItemIsNeverMoved) {
  c.locate(5, 80);
  c.print_text("X", End::stay);
  c.print_text("", End::stay);
  EXPECT_EQ(c.screen().row(), 5);
  c.print_text("Y", End::stay);  // the pending wrap moves it
  EXPECT_EQ(row(6), "Y");
}

TEST_F(ScreenTest, LongItemsWrapAcrossRows) {
  c.locate(4, 10);
  c.print_text(std::string(160, 'R'), End::line);
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), std::string(80, 'R'));
  EXPECT_EQ(row(6), std::string(80, 'R'));
  EXPECT_EQ(c.screen().row(), 7);
}

TEST_F(ScreenTest, TabTo) {
  c.locate(2, 5);
  c.print_text("OLD TEXT", End::stay);
  c.locate(1, 25);
  c.set_colours(banner_colours);
  c.tab_to(20);  // already past it: a line end, then 19 blanks written in the current colours
  c.set_colours(normal_colours);
  EXPECT_EQ(c.screen().row(), 2);
  EXPECT_EQ(c.screen().col(), 20);
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(c.screen().row_bg(2).substr(0, 20), std::string(19, '3') + "0");

  c.locate(3, 1);
  c.print_text("ABCDEFGHIJ", End::stay);
  c.locate(3, 2);
  c.tab_to(6);  // the blanks erase what stood between
  EXPECT_EQ(row(3), "A    FGHIJ");

  c.locate(4, 5);
  c.tab_to(85);  // column 5 again: nothing written
  EXPECT_EQ(c.screen().col(), 5);
  c.tab_to(0);  // column 80
  EXPECT_EQ(c.screen().col(), 80);
}

TEST_F(ScreenTest, PrintZones) {
  c.locate(1, 1);
  c.print_text("A", End::zone);
  EXPECT_EQ(c.screen().col(), 15);
  c.print_text("", End::zone);  // at a zone start: a whole zone
  EXPECT_EQ(c.screen().col(), 29);
  c.locate(1, 50);
  c.print_text("", End::zone);
  EXPECT_EQ(c.screen().col(), 57);
  c.print_text("", End::zone);  // too little room left on the line
  EXPECT_EQ(c.screen().row(), 2);
  EXPECT_EQ(c.screen().col(), 1);
}

TEST_F(ScreenTest, Numbers) {
  c.print_number(0.5f, End::stay);
  c.print_number(-0.5f, End::stay);
  c.print_number(0, End::stay);
  c.print_number(10000000, End::stay);
  c.print_number(9999999, End::line);
  EXPECT_EQ(row(1), " .5 -.5  0  1E+07  9999999");
}

TEST_F(ScreenTest, ScrollingAndRow25) {
  c.locate(25, 1);
  c.print_text("STATUS", End::stay);
  c.clear_screen();
  EXPECT_EQ(row(25), "STATUS");

  c.locate(1, 1);
  c.print_text("FIRST");
  c.locate(24, 1);
  c.print_text("LAST");  // a line end on row 24 scrolls
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "LAST");
  EXPECT_EQ(c.screen().row(), 24);

  c.locate(25, 7);
  c.print_text("!");  // a line end on row 25 scrolls rows 1 to 24 only
  EXPECT_EQ(row(22), "LAST");
  EXPECT_EQ(row(25), "STATUS!");
  EXPECT_EQ(c.screen().row(), 24);
  EXPECT_EQ(c.screen().col(), 1);
}

TEST_F(ScreenTest, ColoursAndClearing) {
  c.set_colours(banner_colours);
  c.clear_screen();  // uses the current background
  EXPECT_EQ(c.screen().row_bg(1), std::string(80, '3'));
  c.set_colours(normal_colours);
  c.banner(2, 3, "HI", blink_banner_colours);
  EXPECT_EQ(c.screen().row_fg(2).substr(2, 2), "gg");  // 16: black, blinking
  EXPECT_EQ(c.screen().colours(), normal_colours);
  c.print_text("X");
  EXPECT_EQ(c.screen().row_fg(3)[0], 'e');
  EXPECT_EQ(c.screen().row_bg(3)[0], '0');
}

TEST(PrinterLayout, SameRulesWithItsOwnColumn) {
  MemoryPort port;
  printing::Printer p(port, [] {});
  p.tab_to(5);
  p.print_text("NAME", End::stay);
  p.print_number(14.9f, End::stay);
  p.print_text(std::string(80, 'X'));  // does not fit: a line end first; fills the line exactly
  p.print_text("A", End::zone);
  p.print_text("B");
  EXPECT_EQ(port.bytes, "    NAME 14.9 \r\n" + std::string(80, 'X') + "\r\nA             B\r\n");
}

TEST(PrinterLayout, StatementsAreSentWholeAndAgainWhenRefused) {
  MemoryPort port;
  int waits = 0;
  printing::Printer p(port, [&] { ++waits; });
  p.print_text("AB", End::stay);
  EXPECT_EQ(port.bytes, "");  // held until the statement ends
  port.not_ready_sends = 3;
  p.print_text("CD");
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(port.bytes, "ABCD\r\n");
  p.print_text("EF", End::stay);
  EXPECT_EQ(p.column(), 3);
  p.print_line();
  EXPECT_EQ(port.bytes, "ABCD\r\nEF\r\n");
}

TEST(PrinterLayout, OtherFaultsAreFailures) {
  MemoryPort port;
  port.failing_sends = 1;
  printing::Printer p(port, [] {});
  EXPECT_THROW(p.print_text("X"), Failure);
}

}  // namespace
}  // namespace fairwick::console
