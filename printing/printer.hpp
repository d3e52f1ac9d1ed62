// The printer: print items laid out by the same rules as the screen, with the printer's own
// column. Each print statement is sent whole; a printer that is not ready gets the statement
// again from its beginning until it takes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/failure.hpp"
#include "console/layout.hpp"

namespace fairwick::printing {

// The printer is switched off or not ready; the statement can be sent again later.
struct PrinterNotReady : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where printed bytes go. A printout (the statistics listing, a part of the weekly sheet) is
// announced with its title and closed when complete, so that a port which hands whole jobs to a
// print service knows what belongs together; a device port just writes the bytes as they come.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes. Throws PrinterNotReady, or Failure for any other printer fault.
  virtual void send(std::string_view bytes) = 0;
  // What follows up to end_printout is one printout called `title` (code-page text).
  virtual void begin_printout(std::string_view /*title*/) {}
  // The printout is complete. Throws like send; then it may be ended again or cancelled.
  virtual void end_printout() {}
  // The printout is given up: nothing more of it may reach the paper.
  virtual void cancel_printout() noexcept {}
};

// What a printer device that is not there says about the ways to print that there are.
inline constexpr const char* printer_advice =
    "To print on this machine, start fairwick with --print-service (a printer that the system "
    "knows) or --printer FILE (printouts appended to FILE)";

// A printer device or a spool file, opened for appending. A write that cannot go on within
// `wait_ms` counts as a printer that is not ready, so the message shows and Esc can act.
class DevicePort : public PrinterPort {
 public:
  static constexpr int retry_interval_ms = 1000;
  explicit DevicePort(std::string path, int wait_ms = retry_interval_ms);
  ~DevicePort() override;
  DevicePort(const DevicePort&) = delete;
  DevicePort& operator=(const DevicePort&) = delete;
  void send(std::string_view bytes) override;

 private:
  void close_device();
  std::string path_;
  int wait_ms_;
  int fd_ = -1;
};

class Printer {
 public:
  // `not_ready` is called after each refused statement: it tells the user and waits a moment
  // before the next attempt; it throws to abandon the printout.
  Printer(PrinterPort& port, std::function<void()> not_ready);

  void tab_to(int n);
  void print_text(std::string_view text, console::End end = console::End::line);
  void print_number(float value, console::End end = console::End::line);
  void print_number(int value, console::End end = console::End::line);
  void print_double(double value, console::End end = console::End::line);
  void print_line();
  // A print statement of the printer's own controls: "\f" for a page break, a line feed. In any
  // other printed text, a form feed, carriage return or line feed is no control: it prints as "?".
  void print_control(std::string_view controls);

  // A printout begins, ends (its last statement sent, and the port told; a port that is not
  // ready is waited for like a statement) or is given up after a failure.
  void begin_printout(std::string_view title);
  void end_printout();
  void cancel_printout() noexcept;

  int column() const { return device_.col; }

 private:
  struct Device : console::LineDevice {
    int column() const override { return col; }
    void put(std::uint8_t ch) override;
    void line_end() override;
    int col = 1;
    bool own_control = false;  // placing what print_control() prints
    std::string statement;
  };

  void send_statement();
  // Runs `attempt` until the port takes it, with the not-ready message between attempts.
  void until_ready(const std::function<void()>& attempt);

  PrinterPort& port_;
  std::function<void()> not_ready_;
  Device device_;
};

}  // namespace fairwick::printing
