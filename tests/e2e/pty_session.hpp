// Runs a command in a pseudo-terminal and keeps what it draws in a libvterm screen, so that
// end-to-end tests can send keys and read the terminal back as text and console colours.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace fairwick::e2e {

using Millis = std::chrono::milliseconds;

// A failure guard for things that should happen at once; not a measure of speed.
constexpr Millis kTimeout{10000};

class PtySession {
 public:
  // Starts argv[0] (looked up in PATH) with the other arguments in `cwd`.
  PtySession(const std::vector<std::string>& argv, const std::string& cwd, int rows = 25, int cols = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(const std::string& bytes);
  // The terminal takes a new size, and the program gets SIGWINCH, as when its window is resized.
  void resize(int rows, int cols);

  // Pumps output until `done` holds (true) or the timeout passes or the output ends (false).
  // `done` is asked as output comes and at least every 50 ms, so it may watch the process too.
  bool wait_for(const std::function<bool()>& done, Millis timeout = kTimeout);
  // Waits until row `r` holds `text` starting at column `col` (both 1-based).
  bool wait_for_text(int r, int col, const std::string& text, Millis timeout = kTimeout);
  // Pumps output for the whole of `duration`.
  void pump_for(Millis duration);

  // 1-based terminal coordinates. One character per cell, blank for an empty one.
  std::string row(int r) const;
  std::string text(int r, int col, int len) const;
  // One letter per cell: the console colour 0-9, a-f, or '?' for the terminal's default.
  std::string fg(int r) const;
  std::string bg(int r) const;
  std::string blink(int r) const;  // '1' or '0' per cell
  // All rows joined with '\n'; for failure messages.
  std::string dump() const;

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Where an 80 x 25 screen centred in this terminal starts: offsets added to screen coordinates.
  int top() const { return (rows_ - 25) / 2; }
  int left() const { return (cols_ - 80) / 2; }

  bool alt_screen() const { return alt_screen_; }
  bool output_ended() const { return eof_; }
  // Everything the program has written, as raw bytes.
  const std::string& transcript() const { return transcript_; }

  pid_t pid() const { return pid_; }
  // User plus system CPU time of the running child, from /proc/<pid>/stat.
  double cpu_seconds() const;
  // Whether the child is blocked in the kernel, waiting (state S in /proc/<pid>/stat).
  bool sleeping() const;
  // The bytes the child has read so far from any file (rchar in /proc/<pid>/io); -1 where that
  // cannot be read.
  long long bytes_read() const;
  // The exit status; 128 + signal number if a signal ended it; -1 if still running at the timeout.
  int wait_exit(Millis timeout = kTimeout);
  // Closes the terminal, as a window closed or a connection dropped: the program is hung up.
  void hang_up();
  // Whether the terminal is back in its ordinary line mode (canonical input with echo).
  bool line_mode() const;

 private:
  // Reads what is there within `wait`, feeds it to the terminal; false if nothing came.
  bool pump_once(Millis wait);
  bool reap(bool block);
  // The fields of /proc/<pid>/stat from the third (the state) on; empty once the child is gone.
  std::vector<std::string> stat_fields() const;
  VTermScreenCell cell(int r, int c) const;
  std::string cell_text(int r, int c) const;
  std::string colours(int r, bool background) const;

  static int on_settermprop(VTermProp prop, VTermValue* value, void* user);
  static void on_output(const char* bytes, size_t len, void* user);

  int rows_;
  int cols_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
  bool eof_ = false;
  bool alt_screen_ = false;
  std::string transcript_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

}  // namespace fairwick::e2e
