// A weekly sheet that a printer fault cuts short: the failure is shown before the checklist
// comes back, and the next run starts where the sheet stands on paper.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/chain.hpp"
#include "app/wiring.hpp"
#include "setup/setup.hpp"
#include "support/expect_rows.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"
#include "weekly/week_fixture.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {
namespace {

using app::Step;
using fairwick::testing::expect_rows;
using fairwick::testing::TestApp;

// The keys of a whole run from the checklist: this week's two pairs, a yes, next week's two.
void whole_run(fairwick::testing::ScriptedKeys& keys) {
  keys.type("yJUNE 3\rs1\r2\r3\r4\r");
  keys.add("Y");
  keys.type("JUNE 10\rs1\r2\r3\r4\r");
}

TEST(SheetFailures, TheNextRunStartsWhereTheSheetStandsOnPaper) {
  const struct {
    const char* fails_at;  // the first printer statement holding this text fails
    const char* next_run;  // the first pair screen's heading on the next run
    bool rolled_over;      // handicaps were recomputed before the failure
  } cases[] = {
      {"TEAM  1", "THIS WEEKS", false},                 // this week's first pair
      {"SUBSTITUTES", "THIS WEEKS", false},             // this week's summary
      {"*** TEAM STANDINGS ***", "THIS WEEKS", false},  // its standings
      {"NEXT WEEK MONDAY", "NEXT WEEKS", true},         // next week's heading
      {"REGULAR PLAYER LIST", "THIS WEEKS", true},      // the closing lists: the run is done
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fails_at);
    TestApp t;
    t.league = fairwick::testing::week_league();
    for (int team = 1; team <= 4; ++team)
      ASSERT_TRUE(list_team(t.app, std::to_string(team)));  // viewed before the run
    t.port.failing_text = c.fails_at;
    whole_run(t.keys);
    t.keys.hold();
    t.keys.add(" ");  // past the failure's screen
    t.keys.type("yJUNE 3\rs");
    EXPECT_TRUE(t.run_from(Step::print_routine));
    EXPECT_TRUE(t.port.failing_text.empty()) << "the fault came";
    EXPECT_EQ(t.row(1), std::string(34, ' ') + c.next_run);
    EXPECT_EQ(t.league.roster.handicap[1] != "8.2", c.rolled_over);
    if (c.next_run == std::string("NEXT WEEKS")) continue;

    // This week again, to the end: the summary and the closing question come, and a yes rolls over.
    t.port.bytes.clear();
    t.keys.type("JUNE 3\rs1\r2\r3\r4\r");
    t.keys.add("Y");
    t.keys.type("JUNE 10\rs");
    EXPECT_TRUE(t.run_from(Step::pair_entry));
    EXPECT_NE(t.port.bytes.find("*** TEAM STANDINGS ***"), std::string::npos);
    EXPECT_EQ(t.row(1), "                                  NEXT WEEKS");
    EXPECT_EQ(t.league.roster.handicap[1], "9.619998");
  }
}

TEST(SheetFailures, TheFailureIsShownThenTheChecklistComesBack) {
  TestApp t;
  t.league = fairwick::testing::week_league();
  t.port.failing_text = "SUBSTITUTES";
  t.keys.type("yJUNE 3\rs1\r2\r3\r4\r");
  t.keys.type("x");  // typed ahead: it must not pass the screen unseen
  EXPECT_TRUE(t.run_from(Step::print_routine));
  expect_rows(t, 1,
              {
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "                         THE PRINTOUT HAS BEEN STOPPED",
                  "",
                  "",
                  "          PRINTER FAULT",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "                  PRESS ANY KEY TO RETURN TO THE PRINT ROUTINE",
                  "",
              });
  EXPECT_EQ(t.bg(8).substr(24, 31), std::string(31, '3'));
  t.keys.hold();
  t.keys.add("n");
  EXPECT_TRUE(t.run_from(Step::sheet_stopped));
  EXPECT_EQ(t.row(2), "                              PRINT ROUTINE");
}

// The real printer path: each kind of fault is named, and the path keeps its own letters.
TEST(SheetFailures, TheReasonNamesThePrinterFileAsItIsWritten) {
  std::signal(SIGPIPE, SIG_IGN);  // as the program does: a reader that left gives EPIPE
  fairwick::testing::TempDir dir;
  const std::string fifo = (dir.path / "Reader.Left").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {(dir.path / "no" / "League" / "sheet.txt").string(), ": NO SUCH FILE OR DIRECTORY"},
      {"/dev/full", ": NO SPACE LEFT ON DEVICE"},
      {fifo, ": BROKEN PIPE"},
      // A device that is not there, as /dev/lp0 without a parallel port: the ways to print instead.
      {"/dev/fairwick-no-such-printer",
       ": NO SUCH FILE OR DIRECTORY. TO PRINT ON THIS MACHINE, START FAIRWICK WITH --print-service (A PRINTER "
       "THAT THE SYSTEM KNOWS) OR --printer FILE (PRINTOUTS APPENDED TO FILE)"},
  };
  for (const auto& c : cases) {
    for (const Step printout : {Step::pair_entry, Step::statistics_printout}) {
      SCOPED_TRACE(c.path + (printout == Step::pair_entry ? " sheet" : " statistics"));
      // A pipe whose reader came and went: the printer opens it, then finds no one there.
      const int reader = c.path == fifo ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
      fairwick::testing::ScriptedKeys keys;
      printing::DevicePort port(c.path);
      fairwick::testing::MemoryStore files;
      app::Wiring w{keys, nullptr, port, files};
      w.league = fairwick::testing::week_league();
      if (reader >= 0) {
        w.printer.print_text("");  // opened while the reader is there
        ::close(reader);
      }
      if (printout == Step::pair_entry) keys.type("JUNE 3\rs1\r2\r");
      keys.hold();  // the failure's screen waits: there the run ends
      try {
        app::run(w.app, printout);
      } catch (const fairwick::testing::ScriptEnded&) {
      }
      std::string shown;  // the reason's rows, joined where they were wrapped
      for (int r = 11; r <= 14; ++r) {
        const std::string line = fairwick::testing::trimmed(w.console.screen().row_text(r));
        if (!line.empty()) shown += (shown.empty() ? "" : " ") + line.substr(10);
      }
      EXPECT_EQ(shown, "PRINTER " + c.path + c.reason) << "the letters of the path as they are";
    }
  }
}

}  // namespace
}  // namespace fairwick::weekly
