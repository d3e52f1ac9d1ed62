// A private CUPS scheduler for the end-to-end tests: its own folder under /tmp (short, for the
// socket path), its own socket, queues whose backend appends each job to a file, and nothing
// changed on the system. Runs as root or as any other user.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fairwick::e2e {

class PrintScheduler {
 public:
  // A queue of this name may not be used by anyone here: a location rule of the scheduler's
  // wants a user that does not exist for every request sent to its resource.
  static constexpr const char* forbidden_queue = "forbidden";

  // Starts the scheduler and waits until its socket answers; if it cannot, started() is false
  // and why() says what went wrong.
  PrintScheduler();
  ~PrintScheduler();
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  bool started() const { return pid_ > 0 && why_.empty(); }
  const std::string& why() const { return why_; }
  // Why the scheduler cannot run on this machine at all (a package missing ...); empty when it
  // could, and then a start that failed is a fault.
  const std::string& unavailable() const { return unavailable_; }
  // What CUPS_SERVER must hold to reach it.
  std::string socket() const { return (dir_ / "cups.sock").string(); }
  // Its folder: what CUPS_SERVERROOT holds for a client that keeps to it (its lpoptions, no
  // client.conf of the system's).
  std::string folder() const { return dir_.string(); }

  // Runs a CUPS command-line tool against this scheduler; true when it succeeded. Its output
  // goes to `output` when given.
  bool tool(const std::string& command, std::string* output = nullptr) const;
  // A queue without a driver, and one with a driver that passes plain text through unchanged.
  bool add_raw_queue(const std::string& name) const;
  bool add_text_queue(const std::string& name) const;
  // A queue with the driver `ppd` (a file, or a model "drv:///..." of the scheduler's own), whose
  // filters lay the text out.
  bool add_driver_queue(const std::string& name, const std::string& ppd) const;
  // What the queue's backend has received.
  std::string received(const std::string& queue) const;

  struct Job {
    int id = 0;
    std::string queue;
    std::string title;
    int state = 0;  // IPP job state: 9 completed, 7 cancelled, 8 aborted, 3 pending ...
    int copies = 0;
    std::string format;  // document-format
  };
  // Every job the scheduler knows, finished ones included, oldest first.
  std::vector<Job> jobs() const;
  // Waits until `count` jobs are known and all of them are finished; false at the timeout.
  bool wait_for_finished_jobs(std::size_t count, std::chrono::milliseconds timeout) const;

  // Stops the scheduler where it stands (it takes connections but answers nothing) or lets it
  // go on.
  void pause(bool stopped) const;
  // Ends the scheduler at once: after this nothing answers on its socket.
  void kill_now();

 private:
  void start();
  std::string log() const;

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::string why_;
  std::string unavailable_;
};

// Stands between a client and the scheduler on a socket of its own and passes every connection
// through, except that the first request carrying `marker` is cut: either it never reaches the
// scheduler whole, or its reply never reaches the client (once the scheduler has answered, and so
// has done what was asked). Both ends of that connection are closed.
class LossyRelay {
 public:
  enum class Loses { request, reply };
  LossyRelay(std::string scheduler_socket, std::string marker, Loses loses);
  ~LossyRelay();
  LossyRelay(const LossyRelay&) = delete;
  LossyRelay& operator=(const LossyRelay&) = delete;

  // Empty when the relay could not be set up.
  std::string socket() const { return listening_ >= 0 ? (dir_ / "relay.sock").string() : ""; }
  bool cut() const { return cut_; }

 private:
  void run();

  std::filesystem::path dir_;
  std::string scheduler_;
  std::string marker_;
  Loses loses_;
  int listening_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<bool> cut_{false};
  std::thread thread_;
};

}  // namespace fairwick::e2e
