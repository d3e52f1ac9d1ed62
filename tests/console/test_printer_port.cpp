// The printer device: a spool file is appended to, a device that is not there is not ready.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/printer.hpp"

namespace fairwick::console {
namespace {

struct TempDir {
  TempDir() {
    char name[] = "/tmp/fairwick-printer-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DevicePort, ASpoolFileIsAppendedTo) {
  TempDir dir;
  const auto file = dir.path / "printer.txt";
  std::ofstream(file, std::ios::binary) << "EARLIER\r\n";
  {
    DevicePort port(file.string());
    Printer printer(port, [] {});
    printer.print_text("FIRST LINE");
    EXPECT_EQ(contents(file), "EARLIER\r\nFIRST LINE\r\n");  // sent at once, not held back
    printer.print_text("NEXT");
  }
  EXPECT_EQ(contents(file), "EARLIER\r\nFIRST LINE\r\nNEXT\r\n");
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
