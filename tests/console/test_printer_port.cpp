// The printer device: a spool file is appended to, a device that is not there is not ready.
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
  // Without a device to create, the printer is not ready until it appears.
  DevicePort missing((dir.path / "no-dir" / "lp").string());
  EXPECT_THROW(missing.send("X"), PrinterNotReady);
}

TEST(DevicePort, OtherErrorsAreFailures) {
  TempDir dir;
  DevicePort port(dir.path.string());  // a directory cannot be printed to
  EXPECT_THROW(port.send("X"), Failure);
}

}  // namespace
}  // namespace fairwick::console
