// The pseudo-terminal session behind the end-to-end tests.
#include "e2e/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fairwick::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// ANSI colour numbers in the console's order (blue is 1 there, red 4).
constexpr int console_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Gives one character per colour: a hex digit for the 16 console colours, '?' for the terminal's
// default, '*' for the rest of the palette.
char colour_letter(const VTermColor& colour, bool background) {
  const bool is_default =
      background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour);
  if (is_default) return '?';
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return '#';  // a 24-bit colour: never one of the console's
  const int idx = colour.indexed.idx;
  if (idx >= 16) return '*';
  // ANSI 1 (red) becomes 4; ANSI 12 (bright blue) becomes console_of_ansi[4] + 8 = 9.
  const int console = idx < 8 ? console_of_ansi[idx] : console_of_ansi[idx - 8] + 8;
  return "0123456789abcdef"[console];
}

// U+00E9 takes the two-byte branch and gives C3 A9; U+2500 takes three bytes, E2 94 80.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts once.
int code_points(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// Never negative, since poll() takes a negative timeout as "wait for ever".
Millis until(Clock::time_point deadline) {
  return std::max(Millis(0), std::chrono::duration_cast<Millis>(deadline - Clock::now()));
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const std::string& cwd, int rows, int cols)
    : rows_(rows), cols_(cols) {
  if (argv.empty()) throw std::invalid_argument("PtySession needs a command");
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // Answers to the program's terminal queries go back to it, as a real terminal's would.
  vterm_output_set_callback(vt_, &PtySession::on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table; the session itself travels as the
  // user argument.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &PtySession::on_settermprop;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is made before the fork.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);

  // The child gets the other side as its controlling terminal and standard streams, with the
  // window size in place from the start.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // The destructor does not run for a constructor that throws, so the terminal model is freed
    // here.
    vterm_free(vt_);
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    // 126 and 127 follow the shell's convention. _exit skips the exit handlers and stream buffers
    // copied from the test program.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    // Curses programs may prefer these variables to the real window size, and would then miss a
    // resize.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    execvp(args[0], args.data());
    _exit(127);
  }
  // Otherwise a process started later would inherit this side and keep the terminal open after
  // hang_up().
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  if (!exited_) {
    kill(-pid_, SIGKILL);  // the child leads its own process group, with whatever it started
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

int PtySession::on_settermprop(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_ALTSCREEN) static_cast<PtySession*>(user)->alt_screen_ = value->boolean != 0;
  return 1;
}

// Serves both libvterm's answers and send(). On an error other than an interruption the remaining
// bytes are dropped.
void PtySession::on_output(const char* bytes, size_t len, void* user) {
  auto* self = static_cast<PtySession*>(user);
  while (len > 0) {
    const ssize_t n = write(self->master_, bytes, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<size_t>(n);
  }
}

void PtySession::send(const std::string& bytes) { on_output(bytes.data(), bytes.size(), this); }

void PtySession::resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The kernel's size goes first: if that fails, the exception leaves the model and rows_ and
  // cols_ as they were.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot resize the terminal");
  vterm_set_size(vt_, rows, cols);
  rows_ = rows;
  cols_ = cols;
}

// True only when bytes arrived. False may be a timeout, an interruption or the end, so callers
// that loop look at eof_ too.
bool PtySession::pump_once(Millis wait) {
  if (eof_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  char buffer[8192];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    transcript_.append(buffer, static_cast<size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  eof_ = true;  // EIO: the last holder of the terminal's other side has closed it
  return false;
}

bool PtySession::wait_for(const std::function<bool()>& done, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (eof_ || Clock::now() >= deadline) return false;
    // Short slices, so that a condition not tied to terminal output is also looked at again at
    // least about every 50 ms.
    pump_once(std::min(until(deadline), Millis(50)));
  }
  return true;
}

// Reads one cell per code point, so `want` should hold only characters one column wide.
bool PtySession::wait_for_text(int r, int col, const std::string& want, Millis timeout) {
  return wait_for([&] { return text(r, col, code_points(want)) == want; }, timeout);
}

void PtySession::pump_for(Millis duration) {
  const auto deadline = Clock::now() + duration;
  while (!eof_ && Clock::now() < deadline) pump_once(until(deadline));
}

VTermScreenCell PtySession::cell(int r, int c) const {
  VTermScreenCell out{};
  // Rows and columns count from 1 here and from 0 in libvterm.
  vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &out);
  return out;
}

std::string PtySession::cell_text(int r, int c) const {
  const VTermScreenCell got = cell(r, c);
  // A cell never written to counts as a blank, which keeps the later columns in place.
  if (got.chars[0] == 0) return " ";
  if (got.chars[0] == static_cast<std::uint32_t>(-1)) return "";  // right half of a wide character
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && got.chars[i] != 0; ++i) append_utf8(out, got.chars[i]);
  return out;
}

std::string PtySession::text(int r, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= cols_; ++c) out += cell_text(r, c);
  return out;
}

std::string PtySession::row(int r) const { return text(r, 1, cols_); }

std::string PtySession::colours(int r, bool background) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) {
    const VTermScreenCell got = cell(r, c);
    // Reverse video swaps the two colours, so the result is what is seen: the background of a
    // reversed cell is its fg.
    const bool take_bg = background != static_cast<bool>(got.attrs.reverse);
    out += take_bg ? colour_letter(got.bg, true) : colour_letter(got.fg, false);
  }
  return out;
}

std::string PtySession::fg(int r) const { return colours(r, false); }
std::string PtySession::bg(int r) const { return colours(r, true); }

std::string PtySession::blink(int r) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) out += cell(r, c).attrs.blink ? '1' : '0';
  return out;
}

std::string PtySession::dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "|\n";
  return out;
}

std::vector<std::string> PtySession::stat_fields() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold blanks and brackets, so fields are counted from its closing one.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return {};
  // The first field after the bracket is number 3, the state, so field n has index n - 3.
  std::istringstream in_fields(stat.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string field; in_fields >> field;) fields.push_back(field);
  return fields;
}

double PtySession::cpu_seconds() const {
  const std::vector<std::string> fields = stat_fields();
  if (fields.size() < 13) return -1;
  const long long ticks = std::stoll(fields[11]) + std::stoll(fields[12]);  // utime, stime: fields 14, 15
  // Clock ticks to seconds: at 100 ticks a second, 250 give 2.5.
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool PtySession::sleeping() const {
  const std::vector<std::string> fields = stat_fields();
  return !fields.empty() && fields[0] == "S";
}

// rchar counts the bytes handed over by read calls, whether or not a disk was involved; -1 means
// it could not be read.
long long PtySession::bytes_read() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/io");
  for (std::string name; in >> name;) {
    long long value = -1;
    if (!(in >> value)) break;
    if (name == "rchar:") return value;
  }
  return -1;
}

bool PtySession::reap(bool block) {
  // Once reaped, the pid may belong to another process, so it is not waited for again.
  if (exited_) return true;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return false;
  exited_ = true;
  // Like a shell: exit code 3 gives 3, an end by SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return true;
}

int PtySession::wait_exit(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  // Output is read on the way, so that a child writing to a full terminal is not held up.
  while (!reap(false)) {
    if (Clock::now() >= deadline) return -1;
    if (eof_) {
      // At the end of output pump_once() returns at once, so without this pause the loop would
      // spin until the child is reaped.
      poll(nullptr, 0, 20);
    } else {
      pump_once(std::min(until(deadline), Millis(20)));
    }
  }
  // What was written just before the end is still there to be read.
  while (pump_once(Millis(100))) {
  }
  return status_;
}

void PtySession::hang_up() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor from closing the number a second time, when it may already stand for
  // another file.
  master_ = -1;
  eof_ = true;
}

bool PtySession::line_mode() const {
  termios modes{};
  if (tcgetattr(master_, &modes) != 0) return false;
  // Both flags are set in a terminal's ordinary state; a full-screen program usually clears them
  // and should restore them on leaving.
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

}  // namespace fairwick::e2e
