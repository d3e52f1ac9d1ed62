#include "printing/printer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/write_all.hpp"
#include "text/cp437.hpp"

namespace fairwick::printing {

namespace {

bool is_device(const std::string& path) { return path.rfind("/dev/", 0) == 0; }

// A printer that is off or busy: worth trying again.
bool is_not_ready(int err) { return err == EBUSY || err == EAGAIN || err == EIO || err == ETIMEDOUT; }

// A printer that was there and is gone (a device unplugged, a pipe's reader that left): the
// statement is tried again on a new open, which tells whether it came back.
bool is_gone(int err) { return err == ENXIO || err == ENODEV; }

[[noreturn]] void raise_printer_error(const std::string& path, int err) {
  const std::string before = "printer ";
  const std::string what = before + path + ": " + std::strerror(err);
  if (is_not_ready(err) || is_gone(err)) throw PrinterNotReady(what);
  throw Failure(what, before.size(), path.size());
}

// A printer path that cannot be opened: a pipe without a reader yet and a printer that is off
// or busy are waited for; a device that is not there (no such file, or nothing behind the
// device file, as /dev/lp0 on a machine without a parallel port) never comes by waiting.
[[noreturn]] void raise_open_error(const std::string& path, int err) {
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (is_not_ready(err) || (err == ENXIO && exists && S_ISFIFO(info.st_mode))) raise_printer_error(path, err);
  const std::string before = "printer ";
  std::string what = before + path + ": " + std::strerror(err);
  // Where a device was meant, the reason says what else there is.
  if (is_device(path) || (exists && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)))) {
    what += std::string(". ") + printer_advice;
  }
  throw Failure(what, before.size(), path.size());
}

}  // namespace

DevicePort::DevicePort(std::string path, int wait_ms) : path_(std::move(path)), wait_ms_(wait_ms) {}

DevicePort::~DevicePort() { close_device(); }

void DevicePort::close_device() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void DevicePort::send(std::string_view bytes) {
  if (fd_ < 0) {
    // A spool file is created if missing; a missing device is a printer that is not there yet.
    // Non-blocking: a pipe without a reader fails at once, and a write never hangs.
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!is_device(path_)) flags |= O_CREAT;
    const int fd = ::open(path_.c_str(), flags, 0644);
    if (fd < 0) raise_open_error(path_, errno);
    fd_ = fd;
  }
  // A printer file is read on terminals too (cat): no byte of a league text reaches it as a control.
  const std::string printable = text::printer_code_page(bytes);
  const int err = write_all(fd_, printable.data(), printable.size(), wait_ms_);
  if (err == ETIMEDOUT) raise_printer_error(path_, err);  // it takes nothing: not ready, still open
  if (err != 0) {
    close_device();
    raise_printer_error(path_, err);
  }
}

Printer::Printer(PrinterPort& port, std::function<void()> not_ready)
    : port_(port), not_ready_(std::move(not_ready)) {}

void Printer::Device::put(std::uint8_t ch) {
  if (col > console::print_width) line_end();
  // The printer's own controls come only from the printer: in a text they are marks.
  if (!own_control && (ch == '\r' || ch == '\n' || ch == '\f')) ch = '?';
  statement += static_cast<char>(ch);
  ++col;
}

void Printer::Device::line_end() {
  statement += "\r\n";
  col = 1;
}

void Printer::send_statement() {
  std::string bytes = std::move(device_.statement);
  device_.statement.clear();
  if (bytes.empty()) return;
  until_ready([&] { port_.send(bytes); });
}

void Printer::until_ready(const std::function<void()>& attempt) {
  for (;;) {
    try {
      attempt();
      return;
    } catch (const PrinterNotReady&) {
      if (not_ready_) not_ready_();
    }
  }
}

void Printer::begin_printout(std::string_view title) { port_.begin_printout(title); }

void Printer::end_printout() {
  send_statement();
  until_ready([this] { port_.end_printout(); });
}

void Printer::cancel_printout() noexcept { port_.cancel_printout(); }

void Printer::tab_to(int n) { console::place_tab(device_, n); }

void Printer::print_text(std::string_view text, console::End end) {
  console::place_text(device_, text, end);
  if (end == console::End::line) send_statement();
}

void Printer::print_number(float value, console::End end) {
  console::place_number(device_, value, end);
  if (end == console::End::line) send_statement();
}

void Printer::print_number(int value, console::End end) {
  console::place_number(device_, value, end);
  if (end == console::End::line) send_statement();
}

void Printer::print_double(double value, console::End end) {
  console::place_double(device_, value, end);
  if (end == console::End::line) send_statement();
}

void Printer::print_control(std::string_view controls) {
  device_.own_control = true;
  console::place_text(device_, controls, console::End::line);
  device_.own_control = false;
  send_statement();
}

void Printer::print_line() {
  device_.line_end();
  send_statement();
}

}  // namespace fairwick::printing
