// The print service port without a scheduler to talk to: an empty printout asks nothing of the
// service, bytes find it not ready at once, and a printout given up leaves nothing behind.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "printing/print_service.hpp"
#include "support/fixtures.hpp"

namespace fairwick::printing {
namespace {

struct NoScheduler : ::testing::Test {
  fairwick::testing::TempDir dir;
  void SetUp() override { cupsSetServer((dir.path / "cups.sock").c_str()); }
  void TearDown() override { cupsSetServer(nullptr); }
};

TEST_F(NoScheduler, BytesFindThePrinterNotReadyAndAnEmptyPrintoutAsksNothing) {
  PrintServicePort port("office");
  port.begin_printout("FAIRWICK statistics");
  EXPECT_NO_THROW(port.end_printout()) << "nothing to hand over";
  port.begin_printout("FAIRWICK statistics");
  EXPECT_THROW(port.send("\r\n"), PrinterNotReady);
  EXPECT_THROW(port.send("\r\n"), PrinterNotReady) << "asked again on the next attempt";
  port.cancel_printout();
  EXPECT_NO_THROW(port.end_printout()) << "a printout given up is gone";
}

TEST_F(NoScheduler, AQueueIsNotCalledMissingWhenNoSchedulerAnswers) {
  EXPECT_EQ(PrintServicePort::missing_destination("office"), std::nullopt);
  EXPECT_EQ(PrintServicePort::missing_destination(""), std::nullopt) << "the default destination";
}

}  // namespace
}  // namespace fairwick::printing
