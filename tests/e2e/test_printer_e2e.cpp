// The real program with a printer that fails: the weekly sheet says what failed for good, with
// the printer's name as it was given, before the print routine comes back; a printer that takes
// nothing shows the not-ready message until Esc gives the printout up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"

namespace fairwick::e2e {
namespace {

TEST(PrinterFaults, AFailedSheetSaysWhyThenTheChecklistComesBack) {
  const struct {
    const char* printer;
    const char* reason;  // as the screen shows it, from row 11 column 11
  } cases[] = {
      {"no/such/Dir/sheet.txt", "PRINTER no/such/Dir/sheet.txt: NO SUCH FILE OR DIRECTORY"},
      {"/dev/full", "PRINTER /dev/full: NO SPACE LEFT ON DEVICE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    LeagueDir dir;
    PtySession s({FAIRWICK_BINARY, "--printer", c.printer}, dir.path());
    ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();
    s.send("p");
    ASSERT_TRUE(s.wait_for_text(13, 38, "Y/N")) << s.dump();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(14, 32, "ENTER MATCH DATE:?")) << s.dump();
    s.send("JUNE 3\r");
    ASSERT_TRUE(s.wait_for_text(16, 36, "PRESS <S>")) << s.dump();
    s.send("s");
    ASSERT_TRUE(s.wait_for_text(5, 28, "FIRST TEAM OF PAIR ?")) << s.dump();
    s.send("1\r");
    ASSERT_TRUE(s.wait_for_text(9, 27, "SECOND TEAM OF PAIR ?")) << s.dump();
    s.send("2\r");
    ASSERT_TRUE(s.wait_for_text(8, 25, " THE PRINTOUT HAS BEEN STOPPED ")) << s.dump();
    EXPECT_EQ(s.text(11, 11, static_cast<int>(std::string(c.reason).size())), c.reason) << s.dump();
    EXPECT_EQ(s.text(17, 19, 44), "PRESS ANY KEY TO RETURN TO THE PRINT ROUTINE");
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text(2, 30, " PRINT ROUTINE ")) << s.dump();
    s.send("n");
    ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();
    s.send("xx");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

// A printer that stops taking bytes: a pipe whose reader reads nothing more. The write gives up
// after the retry interval, the not-ready message shows, and Esc gives up the printout.
TEST(PrinterFaults, APrinterThatTakesNothingShowsTheMessageAndEscGivesUp) {
  LeagueDir dir;
  const auto printer = dir.path() / "lp";
  ASSERT_EQ(mkfifo(printer.c_str(), 0600), 0);
  const int reader = open(printer.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int filler = open(printer.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'x');
  while (write(filler, block.data(), block.size()) > 0) {
  }
  PtySession s({FAIRWICK_BINARY, "--printer", printer.string()}, dir.path());
  ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
  s.send("9");
  ASSERT_TRUE(s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.wait_for_text(2, 30, " SET-UP UTILITIES ")) << s.dump();
  s.send("p");  // the statistics printout
  ASSERT_TRUE(s.wait_for_text(12, 26, " PLEASE TURN ON THE PRINTER ")) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(8, 25, " THE PRINTOUT HAS BEEN STOPPED ")) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(2, 30, " SET-UP UTILITIES ")) << s.dump();
  close(filler);
  close(reader);
}

}  // namespace
}  // namespace fairwick::e2e
