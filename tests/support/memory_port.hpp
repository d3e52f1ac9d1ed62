// A printer port that keeps what it receives, and can refuse sends as a printer would.
#pragma once

#include <string>
#include <string_view>

#include "common/failure.hpp"
#include "console/printer.hpp"

namespace fairwick::testing {

// Fails the first `not_ready_sends` sends as a printer that is not ready, then the next
// `failing_sends` with a printer fault of another kind.
class MemoryPort : public console::PrinterPort {
 public:
  void send(std::string_view sent) override {
    if (not_ready_sends > 0) {
      --not_ready_sends;
      throw console::PrinterNotReady("printer not ready");
    }
    if (failing_sends > 0) {
      --failing_sends;
      throw Failure("printer fault");
    }
    bytes += sent;
  }
  std::string bytes;
  int not_ready_sends = 0;
  int failing_sends = 0;
};

}  // namespace fairwick::testing
