// The printer device: a spool file is appended to, a device that is not there or takes nothing
// is not ready, other faults are failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/printer.hpp"
#include "support/fixtures.hpp"

namespace fairwick::console {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;

TEST(DevicePort, ASpoolFileIsAppendedTo) {
  TempDir dir;
  const auto file = dir.path / "printer.txt";
  std::ofstream(file, std::ios::binary) << "EARLIER\r\n";
  {
    DevicePort port(file.string());
    Printer printer(port, [] {});
    printer.print_text("FIRST LINE");
    EXPECT_EQ(file_contents(file), "EARLIER\r\nFIRST LINE\r\n");  // sent at once, not held back
    printer.print_text("NEXT");
  }
  EXPECT_EQ(file_contents(file), "EARLIER\r\nFIRST LINE\r\nNEXT\r\n");
}

TEST(DevicePort, PrintersThatAreNotThereAreNotReady) {
  TempDir dir;
  const auto fifo = dir.path / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/fairwick-no-such-printer"), fifo.string()}) {
    DevicePort port(path);
    EXPECT_THROW(port.send("X"), PrinterNotReady) << path;
  }
}

// A printer that stops taking bytes: the write gives up after the wait, so the not-ready message
// shows and Esc can act; once it takes bytes again the statement goes through.
TEST(DevicePort, APrinterThatTakesNothingIsNotReadyAfterTheWait) {
  TempDir dir;
  const auto fifo = dir.path / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DevicePort port(fifo.string(), 50);
  const std::string statement(1 << 20, 'x');  // more than a pipe holds
  EXPECT_THROW(port.send(statement), PrinterNotReady);
  char buf[65536];
  std::size_t drained = 0;
  while (true) {
    const ssize_t n = ::read(reader, buf, sizeof buf);
    if (n <= 0) break;
    drained += static_cast<std::size_t>(n);
  }
  EXPECT_GT(drained, 0u);
  EXPECT_NO_THROW(port.send("SHORT"));
  EXPECT_EQ(::read(reader, buf, sizeof buf), 5);
  ::close(reader);
}

TEST(DevicePort, OtherErrorsAreFailuresWithTheirReason) {
  TempDir dir;
  DevicePort folder(dir.path.string());  // a directory cannot be printed to
  EXPECT_THROW(folder.send("X"), Failure);
  // Outside /dev/ a missing folder does not come by itself: not a printer to wait for.
  DevicePort missing((dir.path / "no-dir" / "lp").string());
  try {
    missing.send("X");
    ADD_FAILURE() << "sent";
  } catch (const PrinterNotReady&) {
    ADD_FAILURE() << "counted as not ready";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("No such file or directory"), std::string::npos)
        << failure.what();
  }
}

}  // namespace
}  // namespace fairwick::console
