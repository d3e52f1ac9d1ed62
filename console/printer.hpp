// The printer: print items laid out by the same rules as the screen, with the printer's own
// column. Each print statement is sent whole; a printer that is not ready gets the statement
// again from its beginning until it takes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/failure.hpp"
#include "console/layout.hpp"

namespace fairwick::console {

// The printer is switched off or not ready; the statement can be sent again later.
struct PrinterNotReady : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes. Throws PrinterNotReady, or Failure for any other printer fault.
  virtual void send(std::string_view bytes) = 0;
};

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
  void print_text(std::string_view text, End end = End::line);
  void print_number(float value, End end = End::line);
  void print_double(double value, End end = End::line);
  void print_line();

  int column() const { return device_.col; }

 private:
  struct Device : LineDevice {
    int column() const override { return col; }
    void put(std::uint8_t ch) override;
    void line_end() override;
    int col = 1;
    std::string statement;
  };

  void send_statement();

  PrinterPort& port_;
  std::function<void()> not_ready_;
  Device device_;
};

}  // namespace fairwick::console
