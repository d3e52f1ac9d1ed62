// Tests of the terminal on a pseudo-terminal: raw mode in and out on every way the program
// ends, keys from the keyboard side, output, resizes and a closed terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/terminal.hpp"

namespace fairwick::console {
namespace {

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0) << std::strerror(errno);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0) << std::strerror(errno);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    resize(25, 80);
    ASSERT_EQ(::tcgetattr(slave_, &original_), 0);
  }

  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }

  void resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &ws), 0);
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the program sent, read until `needle` shows up (the pty hands data on in the
  // background, so it may not be there at once); a safety limit keeps a failure from hanging.
  std::string output_until(const std::string& needle) {
    for (int tries = 0; tries < 100 && output_.find(needle) == std::string::npos; ++tries) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) output_.append(buf, static_cast<std::size_t>(n));
    }
    return output_;
  }

  // Until the program's side holds `count` bytes typed (the pty hands them on in the background).
  void wait_for_input(int count) {
    int waiting = 0;
    for (int tries = 0; tries < 200 && (::ioctl(slave_, FIONREAD, &waiting) != 0 || waiting < count); ++tries)
      ::poll(nullptr, 0, 10);
    ASSERT_GE(waiting, count);
  }

  termios settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

  TimePoint soon() const { return Clock::now() + std::chrono::seconds(10); }  // only a guard against hanging

  int master_ = -1;
  int slave_ = -1;
  termios original_{};
  std::string output_;
};

TEST_F(TerminalTest, InputThatIsNoTerminalIsRefused) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_THROW(Terminal(fds[0], fds[1]), std::runtime_error);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(TerminalTest, RawModeIsEnteredAndRestored) {
  {
    Terminal term(slave_, slave_);
    const termios raw = settings();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | ISTRIP), 0U);
    EXPECT_EQ(raw.c_oflag & OPOST, 0U);  // a line feed goes out as one byte
    EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_THROW(Terminal(slave_, slave_), std::runtime_error);  // one at a time
    EXPECT_NE(output_until("\x1b[?1049h").find("\x1b[?7l"), std::string::npos);
  }
  EXPECT_TRUE(same_settings(settings(), original_));
  EXPECT_NE(output_until("\x1b[?1049l").find("\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"), std::string::npos);
}

TEST_F(TerminalTest, KeysTypedComeOutDecoded) {
  Terminal term(slave_, slave_);
  type("\x1b[Aq\r\n\x03\xc3\xa9");
  std::vector<std::optional<Key>> keys;
  keys.reserve(5);
  for (int i = 0; i < 5; ++i) keys.push_back(term.next_key(soon()));
  EXPECT_EQ(keys, (std::vector<std::optional<Key>>{key::up, Key::ordinary('q'), key::enter,
                                                   Key::ordinary('\x03'), Key::ordinary('\x82')}));
  type("\x1b");
  EXPECT_EQ(term.next_key(soon()), key::escape);  // decided by the Esc timeout in the wait
}

TEST_F(TerminalTest, PassedDeadlineGivesNoKey) {
  Terminal term(slave_, slave_);
  EXPECT_EQ(term.next_key(term.now()), std::nullopt);
}

TEST_F(TerminalTest, ShowSendsTheScreenAndRepaintsAfterAResize) {
  Terminal term(slave_, slave_);
  Screen screen;
  screen.locate(1, 1);
  for (char c : std::string("Fairway")) screen.put_char(static_cast<std::uint8_t>(c));
  term.show(screen);
  EXPECT_NE(output_until("Fairway").find("Fairway"), std::string::npos);
  output_.clear();

  resize(30, 100);
  std::raise(SIGWINCH);  // the pty is not this process's controlling terminal, so no signal comes by itself
  EXPECT_EQ(term.next_key(term.now()), std::nullopt);
  EXPECT_EQ(term.rows(), 30);
  EXPECT_EQ(term.cols(), 100);
  const std::string out = output_until("Fairway");
  EXPECT_NE(out.find("\x1b[2J\x1b[3;11HFairway"), std::string::npos)
      << "centred on a cleared terminal: " << out;
}

// Keys typed ahead: each screen they answer is passed over, and the one the program waits on
// goes out whole.
TEST_F(TerminalTest, KeysWaitingOnTheTerminalHoldTheDrawingBack) {
  Terminal term(slave_, slave_);
  Console c(term, &term);
  type("ab");
  wait_for_input(2);
  EXPECT_TRUE(term.key_waiting());
  c.locate(1, 1);
  c.print_text("FIRST!");
  c.refresh();
  EXPECT_EQ(c.wait_key(), Key::ordinary('a'));
  c.locate(1, 1);
  c.print_text("SECOND");
  EXPECT_EQ(c.wait_key(), Key::ordinary('b'));
  EXPECT_FALSE(term.key_waiting());
  c.locate(1, 1);
  c.print_text("THIRD!");
  c.pause(0);  // nothing waits now: the screen goes out before the wait
  const std::string out = output_until("THIRD!");
  EXPECT_NE(out.find("THIRD!"), std::string::npos) << out;
  EXPECT_EQ(out.find("FIRST!"), std::string::npos) << out;
  EXPECT_EQ(out.find("SECOND"), std::string::npos) << out;
}

// A terminal too small for the screen shows a notice; what is typed meanwhile is no key, and
// the screen comes back as it was once the terminal is large enough.
TEST_F(TerminalTest, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
  Terminal term(slave_, slave_);
  Screen screen;
  for (char c : std::string("Fairway")) screen.put_char(static_cast<std::uint8_t>(c));
  term.show(screen);
  output_until("Fairway");
  output_.clear();

  resize(20, 60);
  std::raise(SIGWINCH);
  EXPECT_EQ(term.next_key(term.now()), std::nullopt);
  EXPECT_NE(output_until("enlarge").find("Please enlarge it."), std::string::npos) << output_;
  type("7");
  wait_for_input(1);
  EXPECT_FALSE(term.key_waiting());
  EXPECT_EQ(term.next_key(term.now()), std::nullopt);
  output_.clear();

  resize(25, 80);
  std::raise(SIGWINCH);
  EXPECT_EQ(term.next_key(term.now()), std::nullopt);
  EXPECT_NE(output_until("Fairway").find("Fairway"), std::string::npos) << "repainted: " << output_;
  type("8");
  EXPECT_EQ(term.next_key(soon()), Key::ordinary('8'));
}

TEST_F(TerminalTest, ClosedTerminalIsLost) {
  Terminal term(slave_, slave_);
  ::close(master_);
  master_ = -1;
  EXPECT_THROW(term.next_key(std::nullopt), TerminalLost);
  EXPECT_THROW(term.show(Screen{}), TerminalLost);
}

// Every way out of a program puts the terminal back: each case runs in a child process.
TEST_F(TerminalTest, EveryWayOutRestoresTheTerminal) {
  const struct {
    const char* name;
    void (*leave)();
    int signal;  // the child dies of it; 0: it exits with status 3
  } cases[] = {
      {"SIGTERM", [] { std::raise(SIGTERM); }, SIGTERM},
      {"SIGINT", [] { std::raise(SIGINT); }, SIGINT},
      {"SIGHUP", [] { std::raise(SIGHUP); }, SIGHUP},
      {"SIGQUIT", [] { std::raise(SIGQUIT); }, SIGQUIT},
      {"SIGSEGV", [] { std::raise(SIGSEGV); }, SIGSEGV},
      {"SIGUSR1", [] { std::raise(SIGUSR1); }, SIGUSR1},
      {"SIGUSR2", [] { std::raise(SIGUSR2); }, SIGUSR2},
      {"SIGALRM", [] { std::raise(SIGALRM); }, SIGALRM},
      {"SIGVTALRM", [] { std::raise(SIGVTALRM); }, SIGVTALRM},
      {"SIGPROF", [] { std::raise(SIGPROF); }, SIGPROF},
      {"SIGILL", [] { std::raise(SIGILL); }, SIGILL},
      {"SIGTRAP", [] { std::raise(SIGTRAP); }, SIGTRAP},
      {"SIGXCPU", [] { std::raise(SIGXCPU); }, SIGXCPU},
      {"SIGXFSZ", [] { std::raise(SIGXFSZ); }, SIGXFSZ},
      {"SIGSYS", [] { std::raise(SIGSYS); }, SIGSYS},
      {"SIGRTMIN", [] { std::raise(SIGRTMIN); }, SIGRTMIN},
      {"SIGRTMAX", [] { std::raise(SIGRTMAX); }, SIGRTMAX},
      {"std::exit", [] { std::exit(3); }, 0},
      {"uncaught exception", [] { std::terminate(); }, SIGABRT},
  };
  for (const auto& c : cases) {
    output_.clear();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // No gtest assertions here: the child only sets up and leaves.
      const int null = ::open("/dev/null", O_WRONLY);  // the terminate message is expected
      ::dup2(null, 2);
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      auto* term = new Terminal(slave_, slave_);  // never destroyed: the way out must restore
      (void)term;
      c.leave();
      ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (c.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << " status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.name << " status " << status;
    }
    EXPECT_TRUE(same_settings(settings(), original_)) << c.name;
    EXPECT_NE(output_until("\x1b[?1049l").find("\x1b[?1049l"), std::string::npos) << c.name;
    ::tcsetattr(slave_, TCSANOW, &original_);  // so that one failing case does not spoil the next
  }
}

// A stop from outside gives the terminal back before the process stops; SIGCONT takes raw mode
// and the alternate screen again and repaints.
TEST_F(TerminalTest, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setpgid(0, 0);  // a process group of its own that the test, outside it, may stop and continue
    {
      Terminal term(slave_, slave_);
      Screen screen;
      for (char c : std::string("Fairway")) screen.put_char(static_cast<std::uint8_t>(c));
      term.show(screen);
      std::raise(SIGTSTP);
      // Continued: the repaint comes from the key wait; the test ends it with a key.
      while (term.next_key(Clock::now() + std::chrono::seconds(10)).value_or(Key::ordinary('q')) !=
             Key::ordinary('q')) {
      }
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  EXPECT_TRUE(same_settings(settings(), original_)) << "restored before the stop";
  EXPECT_NE(output_until("\x1b[?1049l").find("Fairway"), std::string::npos);
  output_.clear();

  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  const std::string back = output_until("Fairway");
  EXPECT_NE(back.find("\x1b[?1049h"), std::string::npos) << back;
  EXPECT_NE(back.find("Fairway"), std::string::npos) << "repainted: " << back;
  EXPECT_EQ(settings().c_lflag & (ECHO | ICANON), 0U) << "raw again";
  type("q");
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(same_settings(settings(), original_));
}

}  // namespace
}  // namespace fairwick::console
