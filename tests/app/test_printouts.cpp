// Where each printout begins and ends, as the printer port learns it: the weekly sheet's two
// parts, the statistics listing, and printouts given up at the printer message or cut short.
#include <gtest/gtest.h>

#include "storage/league_file.hpp"
#include "support/harness.hpp"
#include "weekly/week_fixture.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::TestApp;
using Printout = fairwick::testing::MemoryPort::Printout;

// The league is put in place directly, so the tests can enter at a printing step without going
// through start-up.
struct PrintoutsTest : ::testing::Test {
  TestApp t;
  void SetUp() override { t.league = fairwick::testing::week_league(); }
};

TEST_F(PrintoutsTest, EachWeekOfTheSheetIsOnePrintoutEndedBeforeTheDialogueGoesOn) {
  t.keys.type("yJUNE 3\rs1\r2\r3\r4\r");
  EXPECT_TRUE(t.run_from(Step::print_routine));
  ASSERT_EQ(t.port.printouts.size(), 1u);
  EXPECT_EQ(t.port.printouts[0].title, "FAIRWICK weekly sheet JUNE 3");
  EXPECT_EQ(t.port.printouts[0].state, Printout::ended) << "on paper before the closing question";
  // The port's bytes run on over its printouts. With one printout the two being equal means that
  // nothing was sent before its beginning or after its end.
  EXPECT_EQ(t.port.printouts[0].bytes, t.port.bytes);
  EXPECT_EQ(t.row(1), "                        ARE YOU SATISFIED WITH THIS WEEKS");

  // The date is typed with blanks around it, and the title below has it without them. The port is
  // the one used before, so this printout is the second in its list.
  t.keys.type("y  JUNE 10 \rs1\r3\r2\r4\r");
  EXPECT_TRUE(t.run_from(Step::closing_question));
  ASSERT_EQ(t.port.printouts.size(), 2u);
  EXPECT_EQ(t.port.printouts[1].title, "FAIRWICK next week JUNE 10");
  EXPECT_EQ(t.port.printouts[1].state, Printout::ended);
  EXPECT_EQ(t.port.printouts[0].bytes + t.port.printouts[1].bytes, t.port.bytes);
  EXPECT_NE(t.port.printouts[1].bytes.find("REGULAR PLAYER LIST"), std::string::npos);
  EXPECT_EQ(t.row(23), "                              ENTER YOUR CHOICE");
}

TEST_F(PrintoutsTest, EscapeAtThePrinterMessageGivesThePrintoutUp) {
  // Far more refusals than the test can use up, so the port never becomes ready by itself and
  // Escape is the only way out of the printer message.
  t.port.not_ready_sends = 1000000;
  t.keys.type("yJUNE 3\rs1\r2\r");
  t.keys.add("\x1b");
  t.keys.hold();
  t.keys.add(" ");  // past the screen that says why the printout stopped
  EXPECT_TRUE(t.run_from(Step::print_routine));
  ASSERT_EQ(t.port.printouts.size(), 1u);
  EXPECT_EQ(t.port.printouts[0].state, Printout::cancelled);
  EXPECT_EQ(t.row(2), "                              PRINT ROUTINE") << "the recovery's screen";

  t.port.not_ready_sends = 0;
  t.keys.type("yJUNE 3\rs1\r2\r3\r4\r");
  EXPECT_TRUE(t.run_from(Step::print_routine));
  ASSERT_EQ(t.port.printouts.size(), 2u);
  EXPECT_EQ(t.port.printouts[1].state, Printout::ended);
  // The cancelled printout stays in the list as entry 0 but added nothing to the port's bytes, so
  // the second one alone makes them up.
  EXPECT_EQ(t.port.printouts[1].bytes, t.port.bytes) << "the sheet whole, from its first line";
}

TEST_F(PrintoutsTest, TheStatisticsListingIsOnePrintoutAndAFailureCancelsIt) {
  t.keys.add("p");
  EXPECT_TRUE(t.run_from(Step::setup_utilities));
  ASSERT_EQ(t.port.printouts.size(), 1u);
  EXPECT_EQ(t.port.printouts[0].title, "FAIRWICK statistics");
  EXPECT_EQ(t.port.printouts[0].state, Printout::ended);
  EXPECT_EQ(t.port.printouts[0].bytes, t.port.bytes);

  TestApp f;
  // With the same league the listing must come out the same, so the undisturbed printout in t.port
  // serves as the model for the one repeated after the failure.
  f.league = t.league;
  f.port.failing_sends = 1;
  f.keys.add("p");
  f.keys.add(" ");  // print again from player 1
  EXPECT_TRUE(f.run_from(Step::setup_utilities));
  ASSERT_EQ(f.port.printouts.size(), 2u);
  EXPECT_EQ(f.port.printouts[0].state, Printout::cancelled);
  EXPECT_EQ(f.port.printouts[1].state, Printout::ended);
  EXPECT_EQ(f.port.printouts[1].bytes, t.port.bytes);
}

// A port whose end of a printout is not ready at first, then refused: the end is waited for with
// the printer message like a statement, and a refusal is a failure like any other.
struct EndingPort : fairwick::testing::MemoryPort {
  // The order of the checks matters: not ready comes first, then refusal, and the base class marks
  // the printout ended only when neither throws. The count goes down before the throw, so with 2
  // the first two calls throw and the third gets through.
  void end_printout() override {
    if (not_ready_ends > 0) {
      --not_ready_ends;
      throw printing::PrinterNotReady("queue stopped");
    }
    if (refuse) throw Failure("print service: queue refused the job");
    MemoryPort::end_printout();
  }
  int not_ready_ends = 0;
  bool refuse = false;
};

TEST_F(PrintoutsTest, TheEndOfAPrintoutIsWaitedForAndMayFail) {
  // TestApp prints to its own port, so a second printer and App are put around this one. They
  // share t's console, league and files, which is why t.row still shows what happens.
  EndingPort port;
  printing::Printer printer(port, [&] { printer_not_ready(t.console); });
  App a{t.console, printer, t.league, t.files};
  port.not_ready_ends = 2;
  t.keys.add("p");
  // run is called directly, so the end of the script comes out as an exception. The script held
  // only the p: waiting for the printer took no key.
  EXPECT_THROW(run(a, Step::setup_utilities), fairwick::testing::ScriptEnded);
  EXPECT_EQ(port.not_ready_ends, 0);
  ASSERT_EQ(port.printouts.size(), 1u);
  EXPECT_EQ(port.printouts[0].state, Printout::ended);
  EXPECT_EQ(t.row(2), "                              SET-UP UTILITIES");

  // The count of not-ready ends is used up by now, so the refusal acts at the first attempt. It is
  // thrown before the base class is reached, and the printout ends up cancelled.
  port.refuse = true;
  t.keys.add("p");
  EXPECT_THROW(run(a, Step::setup_utilities), fairwick::testing::ScriptEnded);
  ASSERT_EQ(port.printouts.size(), 2u);
  EXPECT_EQ(port.printouts[1].state, Printout::cancelled);
  EXPECT_EQ(t.row(8), "                         THE PRINTOUT HAS BEEN STOPPED");
  EXPECT_EQ(t.row(11), "          PRINT SERVICE: QUEUE REFUSED THE JOB");
}

}  // namespace
}  // namespace fairwick::app
