// Checks the pseudo-terminal harness on plain shell commands, so that a failing end-to-end test
// points at the program and not at the harness.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pty_session.hpp"

namespace fairwick::e2e {
namespace {

std::string repeat(char ch, int n) { return std::string(static_cast<size_t>(n), ch); }

// Rows and columns passed to `wait_for_text` count from 1, while the strings from `row`, `fg` and
// `bg` count from 0: column 5 is index 4, so 4 blanks, 2 letters and 74 blanks fill the 80
// columns.
TEST(PtySession, ReadsTextAndColoursAtTheirPlace) {
  PtySession s({"/bin/sh", "-c", "printf '\\033[2J\\033[3;5H\\033[46;30mHI\\033[0m'; sleep 5"}, "/tmp");
  ASSERT_TRUE(s.wait_for_text(3, 5, "HI")) << s.dump();
  EXPECT_EQ(s.row(3), "    HI" + repeat(' ', 74));
  EXPECT_EQ(s.row(1), repeat(' ', 80));
  // A cell printed without a colour reads as '?'. The two coloured cells give 0 for SGR 30 and 3
  // for SGR 46, because the letters follow console order and not ANSI order.
  EXPECT_EQ(s.fg(3), repeat('?', 4) + "00" + repeat('?', 74));
  EXPECT_EQ(s.bg(3), repeat('?', 4) + "33" + repeat('?', 74));
  EXPECT_EQ(s.blink(3), repeat('0', 80));
  EXPECT_EQ(s.rows(), 25);
  EXPECT_EQ(s.top(), 0);
  EXPECT_EQ(s.left(), 0);
}

// Each SGR sequence, then the console colour letters it must show as.
TEST(PtySession, MapsAnsiColoursToConsoleOrder) {
  struct Case {
    const char* sgr;
    char fg, bg, blink;
  };
  // ANSI counts red as 1 and blue as 4, the console the other way round, so 31 gives 4, 33 (red
  // and green) gives 6 and 36 gives 3. Bright colours add 8: 91 is 4 + 8, shown as 'c'.
  const Case cases[] = {
      {"30;40", '0', '0', '0'},   {"31;41", '4', '4', '0'},   {"32;42", '2', '2', '0'},
      {"33;43", '6', '6', '0'},   {"34;44", '1', '1', '0'},   {"35;45", '5', '5', '0'},
      {"36;46", '3', '3', '0'},   {"37;47", '7', '7', '0'},   {"90;100", '8', '8', '0'},
      {"91;101", 'c', 'c', '0'},  {"93;104", 'e', '9', '0'},  {"97;106", 'f', 'b', '0'},
      {"5;30;46", '0', '3', '1'}, {"7;93;40", '0', 'e', '0'},  // reverse video swaps the two
  };
  std::string script = "printf '\\033[H";
  // The leading 0 resets the attributes, so that blink or reverse video can't leak into the next
  // case. One X per case puts case i at index i of row 1.
  for (const Case& c : cases) script += std::string("\\033[0;") + c.sgr + "mX";
  script += "\\033[0m'; sleep 5";
  PtySession s({"/bin/sh", "-c", script}, "/tmp");
  const int n = static_cast<int>(std::size(cases));
  ASSERT_TRUE(s.wait_for_text(1, 1, repeat('X', n))) << s.dump();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].sgr);
    EXPECT_EQ(s.fg(1)[i], cases[i].fg);
    EXPECT_EQ(s.bg(1)[i], cases[i].bg);
    EXPECT_EQ(s.blink(1)[i], cases[i].blink);
  }
}

TEST(PtySession, ShowsUtf8AndTheAlternateScreen) {
  PtySession s({"/bin/sh", "-c", "printf '\\033[?1049h\\033[2;1H\\342\\226\\210\\342\\224\\200x'; sleep 5"},
               "/tmp");
  // The octal bytes are two UTF-8 characters of three bytes each, yet each takes one cell: 3 cells
  // and 77 blanks make 80.
  ASSERT_TRUE(s.wait_for_text(2, 1, "█─x")) << s.dump();
  EXPECT_TRUE(s.alt_screen());
  EXPECT_EQ(s.row(2), "█─x" + repeat(' ', 77));
}

TEST(PtySession, RunsInTheDirectoryAndSizeGiven) {
  PtySession s({"/bin/sh", "-c", "pwd; stty size; sleep 5"}, "/usr", 30, 100);
  ASSERT_TRUE(s.wait_for_text(2, 1, "30 100")) << s.dump();
  EXPECT_EQ(s.text(1, 1, 5), "/usr ");
  // An 80 by 25 screen centred in 100 by 30 leaves (30 - 25) / 2 = 2 rows above, rounded down, and
  // 10 columns to the left. `text` still counts from the terminal's own corner.
  EXPECT_EQ(s.top(), 2);
  EXPECT_EQ(s.left(), 10);
}

TEST(PtySession, SendsKeysToTheProgram) {
  PtySession s({"/bin/sh", "-c", "read line; echo \"got $line\"; sleep 5"}, "/tmp");
  // The terminal's line discipline turns the carriage return into the newline that `read` waits
  // for.
  s.send("abc\r");
  ASSERT_TRUE(s.wait_for_text(2, 1, "got abc")) << s.dump();
  EXPECT_EQ(s.text(1, 1, 4), "abc ");  // the terminal's own echo
}

// `wait_exit` gives the exit status, 128 plus the signal number for a killed program (143 for
// TERM), -1 when its time runs out, and 127 when the program can't be started.
TEST(PtySession, ReportsHowTheProgramEnded) {
  {
    PtySession s({"/bin/sh", "-c", "echo bye; exit 3"}, "/tmp");
    EXPECT_EQ(s.wait_exit(), 3);
    EXPECT_EQ(s.text(1, 1, 3), "bye");  // output written just before the end is kept
    EXPECT_TRUE(s.line_mode());
  }
  {
    PtySession s({"/bin/sh", "-c", "stty raw -echo; exit 0"}, "/tmp");
    EXPECT_EQ(s.wait_exit(), 0);
    // The terminal's mode is still readable after the program has gone, so a program that leaves
    // it raw can be told from one that restores it.
    EXPECT_FALSE(s.line_mode());
  }
  {
    PtySession s({"/bin/sh", "-c", "kill -TERM $$"}, "/tmp");
    EXPECT_EQ(s.wait_exit(), 128 + 15);
  }
  {
    PtySession s({"/bin/sh", "-c", "sleep 30"}, "/tmp");
    EXPECT_EQ(s.wait_exit(Millis(200)), -1);
  }  // the destructor ends the one still running
  {
    PtySession s({"/nonexistent/program"}, "/tmp");
    EXPECT_EQ(s.wait_exit(), 127);
  }
}

TEST(PtySession, ReadsCpuTimeOfTheChild) {
  PtySession idle({"/bin/sh", "-c", "sleep 5"}, "/tmp");
  PtySession busy({"/bin/sh", "-c", "while :; do :; done"}, "/tmp");
  // Both readings are compared with a starting value, so only time used from here on counts.
  const double idle_start = idle.cpu_seconds();
  const double busy_start = busy.cpu_seconds();
  idle.pump_for(Millis(500));
  EXPECT_GE(idle_start, 0.0);
  EXPECT_LT(idle.cpu_seconds() - idle_start, 0.05);
  EXPECT_TRUE(idle.sleeping());
  // On a loaded machine the busy one gets less of the processor, but it gets it in the end.
  EXPECT_TRUE(busy.wait_for([&] { return busy.cpu_seconds() - busy_start > 0.2; }));
  EXPECT_FALSE(busy.sleeping());
}

TEST(PtySession, WaitForGivesUpAtTheTimeoutOrTheEnd) {
  PtySession ended({"/bin/sh", "-c", "echo one"}, "/tmp");
  // The shell's exit ends this wait, and the five seconds are only an upper limit. The second
  // session is still asleep when its 200 ms run out, so `output_ended` tells the two failures
  // apart.
  EXPECT_FALSE(ended.wait_for_text(5, 1, "never", Millis(5000)));
  EXPECT_TRUE(ended.output_ended());
  EXPECT_EQ(ended.text(1, 1, 3), "one");

  PtySession running({"/bin/sh", "-c", "sleep 5"}, "/tmp");
  EXPECT_FALSE(running.wait_for_text(5, 1, "never", Millis(200)));
  EXPECT_FALSE(running.output_ended());
}

}  // namespace
}  // namespace fairwick::e2e
