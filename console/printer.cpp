/*
 * Gathers the text of a print statement in memory and hands it to a port in one piece, repeating
 * it while the printer is not ready. The layout functions write into Device, which tracks the
 * column and breaks full lines, and send_statement then empties that buffer into the port.
 * DevicePort opens its path on the first send and keeps the descriptor until a write fails or the
 * port is destroyed.
 */
#include "console/printer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fairwick::console {

namespace {

bool is_not_ready(int err) {
  return err == ENOENT || err == ENXIO || err == ENODEV || err == EBUSY || err == EAGAIN || err == EIO;
}

[[noreturn]] void raise_printer_error(const std::string& path, int err) {
  const std::string what = "printer " + path + ": " + std::strerror(err);
  if (is_not_ready(err)) throw PrinterNotReady(what);
  throw Failure(what);
}

}  // namespace

DevicePort::DevicePort(std::string path) : path_(std::move(path)) {}

DevicePort::~DevicePort() { close_device(); }

void DevicePort::close_device() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void DevicePort::send(std::string_view bytes) {
  if (fd_ < 0) {
    // A spool file is created if missing; a missing device is a printer that is not there.
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (path_.rfind("/dev/", 0) != 0) flags |= O_CREAT;
    const int fd = ::open(path_.c_str(), flags, 0644);
    if (fd < 0) raise_printer_error(path_, errno);
    // Non-blocking only for the open (a pipe without a reader fails at once); writes wait.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since closing may overwrite errno. The next send then opens the path again.
      const int err = errno;
      close_device();
      raise_printer_error(path_, err);
    }
    // A write may take only part: if 60 of 100 bytes went out, the next one starts at offset 60.
    done += static_cast<std::size_t>(n);
  }
}

void MemoryPort::send(std::string_view sent) {
  // Refusals come before faults: with counts 2 and 1, two sends throw PrinterNotReady, the third
  // throws Failure and the fourth is stored.
  if (not_ready_sends > 0) {
    --not_ready_sends;
    throw PrinterNotReady("printer not ready");
  }
  if (failing_sends > 0) {
    --failing_sends;
    throw Failure("printer fault");
  }
  bytes += sent;
}

Printer::Printer(PrinterPort& port, std::function<void()> not_ready)
    : port_(port), not_ready_(std::move(not_ready)) {}

void Printer::Device::put(std::uint8_t ch) {
  // Breaks only when another character arrives, so a line of exactly print_width characters gets
  // no extra break.
  if (col > print_width) line_end();
  statement += static_cast<char>(ch);
  ++col;
}

void Printer::Device::line_end() {
  statement += "\r\n";
  col = 1;
}

void Printer::send_statement() {
  // Taken out before sending, so a statement abandoned by an exception does not reappear in the
  // next one.
  std::string bytes = std::move(device_.statement);
  device_.statement.clear();
  if (bytes.empty()) return;
  for (;;) {
    try {
      port_.send(bytes);
      return;
    } catch (const PrinterNotReady&) {
      if (not_ready_) not_ready_();
    }
  }
}

void Printer::tab_to(int n) { place_tab(device_, n); }

void Printer::print_text(std::string_view text, End end) {
  place_text(device_, text, end);
  if (end == End::line) send_statement();
}

void Printer::print_number(float value, End end) {
  place_number(device_, value, end);
  if (end == End::line) send_statement();
}

void Printer::print_double(double value, End end) {
  place_double(device_, value, end);
  if (end == End::line) send_statement();
}

void Printer::print_line() {
  device_.line_end();
  send_statement();
}

void Printer::form_feed() {
  device_.statement += '\f';
  send_statement();
}

// Sends what items not ended with End::line left waiting.
void Printer::end_statement() { send_statement(); }

}  // namespace fairwick::console
