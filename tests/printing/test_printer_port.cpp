// The printer device: a spool file is appended to, a printer that is off or takes nothing is
// not ready, a device that is not there and other faults are failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printing/printer.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "text/cp437.hpp"

namespace fairwick::printing {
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

// A league text that holds control bytes (only a damaged or hand-made league file can) prints
// them as the console shows them: the printer file, read on a terminal, gets "?" where the
// code page has no printable character; a text queue of the print service gets the glyphs. The
// printer's own line ends and page breaks stay.
TEST(DevicePort, ControlBytesOfATextAreNeverSentAsControls) {
  const std::string text(
      "A\x1b]52;c;SGk=\x07"
      "B\rC\nD\fE\x01"
      "F\x7f"
      "G\0H",
      26);
  TempDir dir;
  const auto file = dir.path / "printer.txt";
  {
    DevicePort port(file.string());
    Printer printer(port, [] {});
    printer.print_text(text);
    printer.print_control("\f");
  }
  EXPECT_EQ(file_contents(file), "A?]52;c;SGk=?B?C?D?E?F?G H\r\n\f\r\n");

  fairwick::testing::MemoryPort memory;
  Printer printer(memory, [] {});
  printer.print_text(text);
  printer.print_control("\f");
  EXPECT_EQ(text::printout_to_utf8(memory.bytes),
            "A\xe2\x86\x90]52;c;SGk=\xe2\x80\xa2"
            "B?C?D?E\xe2\x98\xba"
            "F\xe2\x8c\x82"
            "G H\r\n\f\r\n");  // ← • ☺ ⌂
}

// A pipe without a reader may get one: it is waited for.
TEST(DevicePort, APipeWithoutAReaderIsNotReady) {
  TempDir dir;
  const auto fifo = dir.path / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  DevicePort port(fifo.string());
  EXPECT_THROW(port.send("X"), PrinterNotReady);
}

// A device that is not there does not come by waiting: a failure with its reason, which names
// the ways to print that there are.
TEST(DevicePort, ADeviceThatIsNotThereIsAFailureThatSaysHowToPrint) {
  TempDir dir;
  std::vector<std::string> paths = {"/dev/fairwick-no-such-printer", "/dev/null/lp0"};
  // A device file with no driver behind it, as /dev/lp0 without a parallel port (where device
  // files can be made).
  const auto node = dir.path / "lp0";
  const bool made = ::mknod(node.c_str(), S_IFCHR | 0600, makedev(511, 0)) == 0;
  const int why_not = errno;
  if (made) paths.push_back(node.string());
  for (const std::string& path : paths) {
    DevicePort port(path);
    try {
      port.send("X");
      ADD_FAILURE() << path << " took the bytes";
    } catch (const PrinterNotReady& e) {
      ADD_FAILURE() << path << " counted as not ready: " << e.what();
    } catch (const Failure& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("printer " + path + ": ", 0), 0U) << what;
      EXPECT_EQ(what.substr(what.size() - std::string(printer_advice).size()), printer_advice) << what;
      EXPECT_EQ(what.substr(e.name_at, e.name_size), path);
    }
  }
  if (!made) GTEST_SKIP() << "no device file can be made here (it needs root): " << std::strerror(why_not);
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
}  // namespace fairwick::printing
