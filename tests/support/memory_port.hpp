// A printer port that keeps what it receives, printout by printout, and can refuse sends as a
// printer would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/failure.hpp"
#include "printing/printer.hpp"

namespace fairwick::testing {

// Fails the first `not_ready_sends` sends as a printer that is not ready, then the next
// `failing_sends`, and the first send that holds `failing_text`, with a printer fault of another kind.
class MemoryPort : public printing::PrinterPort {
 public:
  // Each printout as announced, with the bytes sent while it was open.
  struct Printout {
    std::string title;
    std::string bytes;
    enum State { open, ended, cancelled } state = open;
  };

  void send(std::string_view sent) override {
    if (not_ready_sends > 0) {
      --not_ready_sends;
      throw printing::PrinterNotReady("printer not ready");
    }
    const bool hit = !failing_text.empty() && sent.find(failing_text) != std::string_view::npos;
    if (failing_sends > 0 || hit) {
      if (hit) {
        failing_text.clear();
      } else {
        --failing_sends;
      }
      throw Failure("printer fault");
    }
    bytes += sent;
    if (!printouts.empty() && printouts.back().state == Printout::open) printouts.back().bytes += sent;
  }
  void begin_printout(std::string_view title) override { printouts.push_back({std::string(title), {}}); }
  void end_printout() override {
    if (!printouts.empty() && printouts.back().state == Printout::open)
      printouts.back().state = Printout::ended;
  }
  void cancel_printout() noexcept override {
    if (!printouts.empty() && printouts.back().state == Printout::open) {
      printouts.back().state = Printout::cancelled;
    }
  }

  std::string bytes;
  int not_ready_sends = 0;
  int failing_sends = 0;
  std::string failing_text;  // the first send that holds it gets that fault too
  std::vector<Printout> printouts;
};

}  // namespace fairwick::testing
