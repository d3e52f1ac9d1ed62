// A private CUPS scheduler for the end-to-end tests: its own folder under /tmp (short, for the
// socket path), its own socket, queues whose backend appends each job to a file, and nothing
// changed on the system. Needs root, as the scheduler runs its backends as the user lp.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fairwick::e2e {

class PrintScheduler {
 public:
  // Starts the scheduler and waits until its socket answers; if it cannot, started() is false
  // and why() says what went wrong.
  PrintScheduler();
  ~PrintScheduler();
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  bool started() const { return pid_ > 0 && why_.empty(); }
  const std::string& why() const { return why_; }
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
  // A queue with the driver `ppd`, whose filters lay the text out.
  bool add_driver_queue(const std::string& name, const std::string& ppd) const;
  // What the queue's backend has received.
  std::string received(const std::string& queue) const;

  struct Job {
    int id = 0;
    std::string queue;
    std::string title;
    int state = 0;  // IPP job state: 9 completed, 7 cancelled, 8 aborted, 3 pending ...
    int copies = 0;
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
};

}  // namespace fairwick::e2e
