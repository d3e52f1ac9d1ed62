// The demo league's week in the real program, as the end-to-end tests drive it through the
// screens, and the wait for a text where a screen puts it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/pty_session.hpp"

namespace fairwick::e2e {

// Waits for `text` at row r, column c of the 80 x 25 screen; a failure shows the screen.
inline ::testing::AssertionResult at(PtySession& s, int r, int c, const std::string& text,
                                     Millis timeout = kTimeout) {
  if (s.wait_for_text(r + s.top(), c + s.left(), text, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no '" << text << "' at " << r << "," << c << "\n" << s.dump();
}

// From the main menu on the demo league: this week's sheet (JULY 1), the roll-over and next
// week's (JULY 8), then the program is left unsaved. `at_closing_question` runs while the closing
// question waits.
inline void print_the_week(PtySession& s, const std::function<void()>& at_closing_question = {}) {
  s.send("p");
  ASSERT_TRUE(at(s, 13, 38, "Y/N"));
  s.send("yJULY 1\r");
  ASSERT_TRUE(at(s, 16, 36, "PRESS <S>"));
  s.send("s");
  ASSERT_TRUE(at(s, 1, 35, "THIS WEEKS"));
  s.send("1\r2\r3\r4\r5\r6\r7\r8\r");
  ASSERT_TRUE(at(s, 1, 25, "ARE YOU SATISFIED WITH THIS WEEKS"));
  if (at_closing_question) at_closing_question();
  s.send("y");
  ASSERT_TRUE(at(s, 1, 32, "ENTER MATCH DATE:?"));
  s.send("JULY 8\rs");
  ASSERT_TRUE(at(s, 1, 35, "NEXT WEEKS"));
  s.send("1\r3\r2\r4\r5\r7\r6\r8\r");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));
  s.send("x");
  ASSERT_TRUE(at(s, 14, 27, "X) EXIT THE PROGRAM"));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace fairwick::e2e
