// Typed lines: the line editor, splitting into items, and refusing what does not fit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "printing/printer.hpp"
#include "support/fixtures.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::console {
namespace {

using testing::ScriptedKeys;

TEST(SplitTypedLine, ItemsAndRefusals) {
  using S = text::SplitResult::Status;
  // The cases hold pointers to these lists, so they are named objects that outlive the loop.
  const std::vector<text::Item> one_number{text::Item::number};
  const std::vector<text::Item> one_text{text::Item::text};
  const std::vector<text::Item> text_number{text::Item::text, text::Item::number};
  const struct {
    const char* line;
    const std::vector<text::Item>* items;
    S status;
    const char* text;
    float number;
  } cases[] = {
      {"  12  ", &one_number, S::ok, "", 12},
      {"", &one_number, S::ok, "", 0},
      {"12ABC", &one_number, S::redo, "", 0},
      {"8 5", &one_number, S::ok, "", 85},
      {"1,2", &one_number, S::redo, "", 0},
      {"1E39", &one_number, S::overflow, "", 0},
      {"  SMITH JOHN  ", &one_text, S::ok, "SMITH JOHN", 0},
      {"SMITH, JOHN", &one_text, S::redo, "", 0},
      {"\"SMITH, JOHN\"", &one_text, S::ok, "SMITH, JOHN", 0},
      {"\"OPEN QUOTE", &one_text, S::ok, "OPEN QUOTE", 0},
      {"\"AB\"C", &one_text, S::redo, "", 0},
      {"", &one_text, S::ok, "", 0},
      {"BOB, 7", &text_number, S::ok, "BOB", 7},
      {"BOB", &text_number, S::redo, "", 0},
      {"BOB,", &text_number, S::ok, "BOB", 0},
      {"BOB,7,8", &text_number, S::redo, "", 0},
  };
  for (const auto& c : cases) {
    const text::SplitResult r = text::split_typed_line(c.line, *c.items);
    EXPECT_EQ(r.status, c.status) << c.line;
    // For a refused line only the status counts; its answers are not read.
    if (r.status != S::ok) continue;
    // With a single item front() and back() are the same answer, so its unused field must keep the
    // default: "  12  " gives text "" and number 12. With two items front() is BOB and back() is
    // 7.
    EXPECT_EQ(r.answers.front().text, c.text) << c.line;
    EXPECT_EQ(r.answers.back().number, c.number) << c.line;
  }
}

struct PromptTest : ::testing::Test {
  ScriptedKeys keys;
  Console c{keys, nullptr};
  std::string row(int r) const { return testing::trimmed(c.screen().row_text(r)); }
};

// The line goes 12X, 12, 123. The question mark in the prompt is kept and the editor adds its own
// "? " behind it.
TEST_F(PromptTest, EchoBackspaceAndEnter) {
  keys.type("12X");
  keys.add(key::backspace);
  keys.type("3\r");
  EXPECT_EQ(c.input_number("   HOW MANY? "), 123);
  EXPECT_EQ(row(1), "   HOW MANY? ? 123");
  EXPECT_EQ(c.screen().row(), 2);
  EXPECT_EQ(c.screen().col(), 1);
}

// What is no number, or too large a one, is said below the line and asked for again.
TEST(Prompt, AWrongNumberIsSaidAndAskedForAgain) {
  const struct {
    const char* typed;
    int at_row;  // where the question is asked
    float number;
    // Row numbers with the text wanted there; an empty text demands a blank row.
    std::vector<std::pair<int, std::string>> rows;
  } cases[] = {
      {"12ABC\r7\r", 3, 7, {{3, "N? 12ABC"}, {4, ""}, {5, "Redo from start"}, {6, "N? 7"}}},
      {"1E40\r1\r", 1, 1, {{2, ""}, {3, "Overflow"}, {4, "Redo from start"}, {5, "N? 1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedKeys keys;
    Console console{keys, nullptr};
    // Both answers are queued before the call: the first Enter ends the refused one, the second
    // ends the call.
    keys.type(c.typed);
    console.locate(c.at_row, 1);
    EXPECT_EQ(console.input_number("N"), c.number);
    for (const auto& [r, text] : c.rows) EXPECT_EQ(testing::trimmed(console.screen().row_text(r)), text) << r;
  }
}

TEST_F(PromptTest, EditingKeysAndLimits) {
  keys.type("ABC");
  keys.add(key::escape);  // takes back the whole line
  keys.add(key::left);
  // Neither the arrow nor the control byte 3 becomes part of the line.
  keys.add("\x03");
  keys.type("DE\r");
  EXPECT_EQ(c.input_text(""), "DE");
  EXPECT_EQ(row(1), "? DE");

  keys.add(key::backspace);  // nothing to take back
  // Characters beyond the limit are dropped, yet Enter still ends the line. The case shows this
  // only while max_typed_line is under 300.
  keys.type(std::string(300, 'Z') + "\r");
  EXPECT_EQ(c.input_text("").size(), max_typed_line);
}

// From column 77 the "? " takes 77 and 78, A takes 79 and B takes 80. The third backspace
// therefore has to cross from row 2 back to row 1 to take B.
TEST_F(PromptTest, BackspaceAcrossTheRowEnd) {
  c.locate(1, 77);
  keys.type("ABCD");  // C and D wrap onto row 2
  keys.add(key::backspace);
  keys.add(key::backspace);
  keys.add(key::backspace);
  keys.type("\r");
  EXPECT_EQ(c.input_text("", true), "A");
  EXPECT_EQ(row(1), std::string(76, ' ') + "? A");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(c.screen().row(), 1);  // stays where the typing ended
  EXPECT_EQ(c.screen().col(), 80);
}

TEST_F(PromptTest, KeepRowLeavesTheCursorBehindTheText) {
  keys.type("BOB\r");
  c.input_text("", true);
  EXPECT_EQ(c.screen().row(), 1);
  // Two columns of "? " and three of BOB make 6 the next free column.
  EXPECT_EQ(c.screen().col(), 6);
}

// A waiting key ends the pause at once but is not consumed, so wait_key still gets it.
TEST(Keys, APauseLeavesItsKeyWaiting) {
  ScriptedKeys keys;
  Console c{keys, nullptr};
  keys.add("3");
  c.pause(3);
  EXPECT_EQ(keys.elapsed(), 0);
  EXPECT_EQ(c.wait_key(), Key::ordinary('3'));
  c.pause(2);  // no key: the whole time passes
  EXPECT_EQ(keys.elapsed(), 2);
  EXPECT_EQ(c.poll_key(), std::nullopt);
}

TEST(Keys, WaitingForEscapeKeepsOtherKeys) {
  ScriptedKeys keys;
  Console c{keys, nullptr};
  keys.add("A");
  keys.add("B");
  // Keys other than Escape do not end the wait, so its whole time passes. Escape is later found
  // behind A and B, which stay queued in their order.
  EXPECT_FALSE(c.wait_for_escape(1));
  EXPECT_EQ(keys.elapsed(), 1);
  keys.add(key::escape);
  EXPECT_TRUE(c.wait_for_escape(1));
  EXPECT_EQ(c.wait_key(), Key::ordinary('A'));
  EXPECT_EQ(c.wait_key(), Key::ordinary('B'));
}

}  // namespace
}  // namespace fairwick::console
