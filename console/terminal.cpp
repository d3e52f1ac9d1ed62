// The only code that talks to the real terminal: termios raw mode, the alternate screen,
// poll() on the keyboard and on a self-pipe for SIGWINCH, and the restore on every way out.
#include "console/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

namespace fairwick::console {

namespace {

// Alternate screen, no autowrap, cursor visible; and back: colours reset, autowrap on,
// cursor visible, normal screen.
constexpr char enter_bytes[] = "\x1b[?1049h\x1b[?7l\x1b[?25h";
constexpr char restore_bytes[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr std::size_t fatal_count = sizeof fatal_signals / sizeof fatal_signals[0];

// Static, so that the signal handlers can restore the terminal.
volatile std::sig_atomic_t g_active = 0;  // the terminal is in raw mode and needs restoring
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_wake_fd = -1;
int g_in_fd = -1;
int g_out_fd = -1;
termios g_original{};
struct sigaction g_old_fatal[fatal_count];
struct sigaction g_old_winch;
struct sigaction g_old_pipe;
std::terminate_handler g_old_terminate = nullptr;
bool g_exit_hook = false;

// Async-signal-safe: write() and poll() only.
void write_fully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{fd, POLLOUT, 0};
      if (::poll(&pfd, 1, 1000) <= 0) return;  // a terminal that takes nothing: give up
    } else {
      return;
    }
  }
}

// Async-signal-safe; does its work once.
void restore_terminal() {
  if (!g_active) return;
  g_active = 0;
  write_fully(g_out_fd, restore_bytes, sizeof restore_bytes - 1);
  ::tcsetattr(g_in_fd, TCSANOW, &g_original);
}

void on_fatal_signal(int sig) {
  restore_terminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);  // delivered with the default action once the handler returns
}

void on_winch(int) {
  const int saved = errno;
  g_resized = 1;
  const int fd = g_wake_fd;
  if (fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t w = ::write(fd, &b, 1);  // a full pipe already wakes the poll
  }
  errno = saved;
}

void restore_at_exit() { restore_terminal(); }

void on_terminate() {
  restore_terminal();
  if (g_old_terminate != nullptr) g_old_terminate();
  std::abort();
}

void set_handler(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, old);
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
  restore_terminal();
  for (std::size_t i = 0; i < fatal_count; ++i) ::sigaction(fatal_signals[i], &g_old_fatal[i], nullptr);
  ::sigaction(SIGWINCH, &g_old_winch, nullptr);
  ::sigaction(SIGPIPE, &g_old_pipe, nullptr);
  std::set_terminate(g_old_terminate);
  g_wake_fd = -1;
  if (wake_read >= 0) ::close(wake_read);
  if (wake_write >= 0) ::close(wake_write);
  wake_read = wake_write = -1;
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (!::isatty(in_fd)) {
    throw std::runtime_error("FAIRWICK must be run in a terminal: its input is not a terminal");
  }
  if (g_active) throw std::runtime_error("the terminal is already taken over by FAIRWICK");
  termios original{};
  if (::tcgetattr(in_fd, &original) != 0) throw system_error("cannot read the terminal settings");
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw system_error("cannot create a pipe");
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];
  make_nonblocking(wake_read_);
  make_nonblocking(wake_write_);

  g_original = original;
  g_in_fd = in_fd;
  g_out_fd = out_fd;
  g_resized = 0;
  g_wake_fd = wake_write_;
  for (std::size_t i = 0; i < fatal_count; ++i)
    set_handler(fatal_signals[i], on_fatal_signal, 0, &g_old_fatal[i]);
  set_handler(SIGWINCH, on_winch, SA_RESTART, &g_old_winch);
  set_handler(SIGPIPE, SIG_IGN, 0, &g_old_pipe);  // a closed terminal gives EPIPE, not death
  g_old_terminate = std::set_terminate(on_terminate);
  if (!g_exit_hook) {
    std::atexit(restore_at_exit);
    g_exit_hook = true;
  }

  termios raw = original;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the renderer's line feed is one byte, not CR LF
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;  // a read after poll() returns what is there
  raw.c_cc[VTIME] = 0;
  g_active = 1;  // from here on, a signal puts the original settings back
  if (::tcsetattr(in_fd, TCSANOW, &raw) != 0) {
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
}

Terminal::~Terminal() { release(wake_read_, wake_write_); }

void Terminal::show(const Screen& screen) {
  if (g_resized) resized();
  shown_ = screen;
  write_all(renderer_.render(screen, rows_, cols_));
}

std::optional<std::string> Terminal::next_key(std::optional<TimePoint> deadline) {
  for (;;) {
    if (auto k = decoder_.next_key()) return k;
    std::optional<TimePoint> wake = decoder_.deadline();
    if (deadline && (!wake || *deadline < *wake)) wake = deadline;
    int timeout_ms = -1;  // no deadline and no pending Esc: wait for as long as it takes
    if (wake) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count();
      timeout_ms = static_cast<int>(std::clamp<decltype(left)>(left, 0, 3'600'000));  // a longer wait loops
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
      if (!decoder_.has_key() && deadline && t >= *deadline) return std::nullopt;
      continue;
    }
    if (fds[1].revents & POLLIN) {
      resized();
      if (shown_) write_all(renderer_.render(*shown_, rows_, cols_));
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
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    throw TerminalLost{};
  }
}

void Terminal::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{out_fd_, POLLOUT, 0};
      if (::poll(&pfd, 1, -1) < 0 && errno != EINTR) throw TerminalLost{};
      if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) throw TerminalLost{};
    } else {
      throw TerminalLost{};  // EIO, EPIPE ...: the terminal is gone
    }
  }
}

}  // namespace fairwick::console
