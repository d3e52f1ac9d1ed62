// The only code that talks to the real terminal: termios raw mode, the alternate screen,
// poll() on the keyboard and on a self-pipe for SIGWINCH and SIGCONT, and the restore on every
// way out and before every stop.
#include "console/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "common/write_all.hpp"
#include "console/terminfo.hpp"

namespace fairwick::console {

namespace {

// Alternate screen, no autowrap, cursor visible; and back: colours reset, autowrap on,
// cursor visible, normal screen.
constexpr char enter_bytes[] = "\x1b[?1049h\x1b[?7l\x1b[?25h";
constexpr char restore_bytes[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// Every signal whose default action ends the program (SIGPIPE aside, which is ignored: a closed
// terminal gives EPIPE); the real-time signals are added at run time.
constexpr int fatal_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// A stop from outside gives the terminal back first; SIGCONT takes it again.
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int background_look_ms = 250;

// Static, so that the signal handlers can restore the terminal.
volatile std::sig_atomic_t g_taken = 0;    // a Terminal owns the terminal
volatile std::sig_atomic_t g_active = 0;   // the terminal is in raw mode and needs restoring
volatile std::sig_atomic_t g_resized = 0;  // repaint everything: resized, or back after a stop
volatile std::sig_atomic_t g_wake_fd = -1;
int g_in_fd = -1;
int g_out_fd = -1;
termios g_original{};
termios g_raw{};
struct sigaction g_old_actions[NSIG];
bool g_handled[NSIG] = {};
std::terminate_handler g_old_terminate = nullptr;
bool g_exit_hook = false;
void (*volatile g_exit_cleanup)() noexcept = nullptr;

void write_fully(int fd, const char* p, std::size_t n) {
  [[maybe_unused]] const int err = write_all(fd, p, n, 1000);  // a terminal that takes nothing: give up
}

// Async-signal-safe. From the background the call stops the process (SIGTTOU) and, once it is
// continued, fails with EINTR: then it is made again, now in the foreground.
int set_modes(int fd, const termios& modes) {
  int rc;
  do {
    rc = ::tcsetattr(fd, TCSANOW, &modes);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Async-signal-safe; does its work once.
void restore_terminal() {
  if (!g_active) return;
  g_active = 0;
  write_fully(g_out_fd, restore_bytes, sizeof restore_bytes - 1);
  set_modes(g_in_fd, g_original);
}

void wake_main_loop() {
  const int fd = g_wake_fd;
  if (fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t w = ::write(fd, &b, 1);  // a full pipe already wakes the poll
  }
}

// Async-signal-safe: raw mode and the alternate screen again, and a repaint, unless the program
// was continued in the background (then a later read or write stops it until it is foreground).
void resume_terminal() {
  if (!g_taken) return;
  const pid_t foreground = ::tcgetpgrp(g_in_fd);
  if (foreground > 0 && foreground != ::getpgrp()) return;
  if (set_modes(g_in_fd, g_raw) != 0) return;
  g_active = 1;
  write_fully(g_out_fd, enter_bytes, sizeof enter_bytes - 1);
  g_resized = 1;
  wake_main_loop();
}

void set_handler(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigfillset(&sa.sa_mask);  // no other handler runs in between
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, old);
}

void on_fatal_signal(int sig) {
  restore_terminal();
  if (auto* cleanup = g_exit_cleanup) cleanup();
  set_handler(sig, SIG_DFL, 0, nullptr);
  ::raise(sig);  // delivered with the default action once the handler returns
}

void on_stop_signal(int sig) {
  const int saved = errno;
  const bool was_active = g_active;
  restore_terminal();
  set_handler(sig, SIG_DFL, 0, nullptr);
  ::raise(sig);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigset_t before{};
  ::sigprocmask(SIG_UNBLOCK, &only, &before);  // the process stops here until SIGCONT
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  set_handler(sig, on_stop_signal, 0, nullptr);
  // Also when the stop was refused (an orphaned process group is not stopped).
  if (was_active) resume_terminal();
  errno = saved;
}

// Also after a SIGSTOP, which no handler sees: the shell may have put its own settings back.
void on_continue(int) {
  const int saved = errno;
  resume_terminal();
  errno = saved;
}

void on_winch(int) {
  const int saved = errno;
  g_resized = 1;
  wake_main_loop();
  errno = saved;
}

void restore_at_exit() { restore_terminal(); }

void on_terminate() {
  restore_terminal();
  if (auto* cleanup = g_exit_cleanup) cleanup();
  if (g_old_terminate != nullptr) g_old_terminate();
  std::abort();
}

void handle(int sig, void (*handler)(int), int flags) {
  if (sig <= 0 || sig >= NSIG || g_handled[sig]) return;
  set_handler(sig, handler, flags, &g_old_actions[sig]);
  g_handled[sig] = true;
}

void install_handlers() {
  for (const int sig : fatal_signals) handle(sig, on_fatal_signal, 0);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, on_fatal_signal, 0);
  // Not restarted: a read that a stop cut short goes back to the wait, which sees the repaint.
  for (const int sig : stop_signals) handle(sig, on_stop_signal, 0);
  handle(SIGCONT, on_continue, 0);
  handle(SIGWINCH, on_winch, SA_RESTART);
  handle(SIGPIPE, SIG_IGN, 0);  // a closed terminal gives EPIPE, not death
}

void make_nonblocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

std::runtime_error system_error(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Undoes what the constructor set up: the terminal, the handlers, the self-pipe.
void release(int& wake_read, int& wake_write) {
  g_taken = 0;
  restore_terminal();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_handled[sig]) ::sigaction(sig, &g_old_actions[sig], nullptr);
    g_handled[sig] = false;
  }
  std::set_terminate(g_old_terminate);
  g_wake_fd = -1;
  if (wake_read >= 0) ::close(wake_read);
  if (wake_write >= 0) ::close(wake_write);
  wake_read = wake_write = -1;
}

}  // namespace

void set_exit_cleanup(void (*cleanup)() noexcept) { g_exit_cleanup = cleanup; }

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (!::isatty(in_fd)) {
    throw std::runtime_error("FAIRWICK must be run in a terminal: its input is not a terminal");
  }
  if (g_taken) throw std::runtime_error("the terminal is already taken over by FAIRWICK");
  termios original{};
  if (::tcgetattr(in_fd, &original) != 0) throw system_error("cannot read the terminal settings");
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw system_error("cannot create a pipe");
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];
  make_nonblocking(wake_read_);
  make_nonblocking(wake_write_);

  termios raw = original;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the renderer's line feed is one byte, not CR LF
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;  // a read after poll() returns what is there
  raw.c_cc[VTIME] = 0;

  g_original = original;
  g_raw = raw;
  g_in_fd = in_fd;
  g_out_fd = out_fd;
  g_resized = 0;
  g_wake_fd = wake_write_;
  g_taken = 1;
  install_handlers();
  g_old_terminate = std::set_terminate(on_terminate);
  if (!g_exit_hook) {
    std::atexit(restore_at_exit);
    g_exit_hook = true;
  }

  // Started in the background, the call stops the program until it is brought forward; the stop
  // handler gives the terminal back and clears g_active, so it is set again for every try.
  int rc;
  do {
    g_active = 1;  // from here on, a signal puts the original settings back
    rc = ::tcsetattr(in_fd, TCSANOW, &raw);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const auto error = system_error("cannot set the terminal to raw mode");
    release(wake_read_, wake_write_);
    throw error;
  }
  try {
    write_all(enter_bytes);
  } catch (...) {
    release(wake_read_, wake_write_);
    throw;
  }
  read_size();
  renderer_.invalidate();
  // Runs of one character go out as one and REP where the terminal's entry has it.
  const char* term = std::getenv("TERM");
  renderer_.allow_repeat(term != nullptr && has_ansi_repeat(terminfo_entry(term)));
}

Terminal::~Terminal() { release(wake_read_, wake_write_); }

void Terminal::show(const Screen& screen) {
  shown_ = screen;
  if (!g_active) return;  // stopped in the background: painted when the terminal is back
  if (g_resized) resized();
  write_all(renderer_.render(screen, rows_, cols_));
}

std::optional<Key> Terminal::decoded_key() {
  if (too_small()) {
    while (decoder_.next_key()) {
    }
    return std::nullopt;
  }
  return decoder_.next_key();
}

bool Terminal::key_waiting() {
  if (!too_small() && decoder_.has_key()) return true;
  pollfd fd{in_fd_, POLLIN, 0};
  if (g_active && ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) read_input();
  if (too_small()) decoded_key();
  return decoder_.has_key();
}

std::optional<Key> Terminal::next_key(std::optional<TimePoint> deadline) {
  for (;;) {
    if (auto k = decoded_key()) return k;
    std::optional<TimePoint> wake = decoder_.deadline();
    if (deadline && (!wake || *deadline < *wake)) wake = deadline;
    int timeout_ms = -1;  // no deadline and no pending Esc: wait for as long as it takes
    if (wake) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count();
      timeout_ms = static_cast<int>(std::clamp<decltype(left)>(left, 0, 3'600'000));  // a longer wait loops
    }
    if (!g_active) {
      // Continued in the background: brought to the foreground by the shell without a SIGCONT,
      // it takes the terminal back at the next look.
      resume_terminal();
      if (!g_active && (timeout_ms < 0 || timeout_ms > background_look_ms)) timeout_ms = background_look_ms;
    }
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw TerminalLost{};
    }
    if (ready == 0) {
      const TimePoint t = Clock::now();
      decoder_.flush(t);  // nothing followed a pending ESC
      if (too_small()) decoded_key();
      if (!decoder_.has_key() && deadline && t >= *deadline) return std::nullopt;
      continue;
    }
    if (fds[1].revents & POLLIN) {
      resized();
      if (shown_ && g_active) write_all(renderer_.render(*shown_, rows_, cols_));
    }
    if (fds[0].revents & POLLNVAL) throw TerminalLost{};
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_input();
  }
}

void Terminal::read_size() {
  winsize ws{};
  if ((::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 || ::ioctl(in_fd_, TIOCGWINSZ, &ws) == 0) && ws.ws_row > 0 &&
      ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  }
}

void Terminal::resized() {
  g_resized = 0;
  char buf[64];
  while (::read(wake_read_, buf, sizeof buf) > 0) {
  }
  read_size();
  renderer_.invalidate();  // a resized terminal may have moved or dropped what it showed
}

void Terminal::read_input() {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), Clock::now());
      return;
    }
    if (n == 0) throw TerminalLost{};  // end of input: the terminal closed
    if (errno == EINTR) return;        // back to the wait, which may have a repaint to do
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    throw TerminalLost{};
  }
}

void Terminal::write_all(std::string_view bytes) {
  if (fairwick::write_all(out_fd_, bytes.data(), bytes.size()) != 0) throw TerminalLost{};  // EIO, EPIPE ...
}

}  // namespace fairwick::console
