// The system's print service (CUPS, reached through libcups, which is loaded when first used) as
// a printer: each printout is one job on a queue.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printing/printer.hpp"

namespace fairwick::printing {

// Printouts as jobs on the queue `destination`, named as `lp -d` takes it ("NAME" or
// "NAME/INSTANCE"); empty for the user's default destination.
//
// A printout is held here until it is complete and then handed over in one request, so that a
// printout given up or cut short never reaches the paper, and a long pause in the dialogue costs
// no open connection. The queue is checked at the first bytes of a printout as well, so that a
// queue that cannot print says so at once. A raw queue (one without a driver) gets the printer's
// bytes as they are; any other queue gets them as UTF-8 text/plain for its text filter, with the
// layout options that keep the sheet's 80 columns and its pages whole. Each job carries a job-uuid
// of its own: when the reply to a job is lost, the queue is asked for it before anything is sent
// again, so that a printout reaches the paper once.
//
// Not ready: a scheduler that does not answer within a few seconds, a stopped printer, a queue
// that does not accept jobs just now. Failure: a queue that does not exist, a job refused.
class PrintServicePort : public PrinterPort {
 public:
  static constexpr int connect_timeout_ms = 3000;
  static constexpr double reply_timeout_s = 5.0;

  // The service's library, libcups, is loaded at the first printout; this loads it now. Throws
  // Failure with the reason when it cannot be loaded.
  static void load_library();

  // When the scheduler answers that `destination` (or, when empty, a default destination) does
  // not exist, why, in UTF-8; nothing when it is there or the scheduler cannot say just now.
  static std::optional<std::string> missing_destination(const std::string& destination);

  explicit PrintServicePort(std::string destination);
  ~PrintServicePort() override = default;
  PrintServicePort(const PrintServicePort&) = delete;
  PrintServicePort& operator=(const PrintServicePort&) = delete;

  void begin_printout(std::string_view title) override;
  void send(std::string_view bytes) override;
  void end_printout() override;
  void cancel_printout() noexcept override;

 private:
  std::string destination_;
  std::string title_;
  std::string held_;
  std::string sent_uuid_;  // the job last sent for this printout, whose reply was lost
  bool open_ = false;
  bool checked_ = false;
};

// The title a printout gets when bytes come without one being announced.
inline constexpr std::string_view untitled_printout = "FAIRWICK printout";

}  // namespace fairwick::printing
