// Where keys come from: the terminal's keyboard or a test script. A key is a text of one
// character for an ordinary key (a code-page byte) or two characters, a zero character and
// the PC scan code, for a special key.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace fairwick::console {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

namespace key {
inline const std::string enter = "\r";
inline const std::string backspace = "\b";
inline const std::string escape = "\x1b";
inline const std::string tab = "\t";
// Two-character codes of special keys: a zero character and the scan code.
inline std::string special(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline constexpr unsigned char scan_up = 72, scan_down = 80, scan_left = 75, scan_right = 77;
inline constexpr unsigned char scan_home = 71, scan_end = 79, scan_insert = 82, scan_delete = 83;
inline constexpr unsigned char scan_page_up = 73, scan_page_down = 81;
inline constexpr unsigned char scan_f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr unsigned char scan_f11 = 133, scan_f12 = 134;
}  // namespace key

class Screen;

// Thrown when the keyboard is gone (the terminal closed, or a test's key script ran out); the
// program ends.
struct TerminalLost {};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key, blocking in the kernel until one arrives or `deadline` passes (then
  // nullopt). Without a deadline it waits for as long as it takes.
  virtual std::optional<std::string> next_key(std::optional<TimePoint> deadline) = 0;
  virtual TimePoint now() = 0;
  // Whether next_key would return a key at once. Never blocks and takes no key. A source that
  // cannot tell says no: then the screen is drawn at every wait.
  virtual bool key_waiting() { return false; }
};

// What shows the screen to the user; brought up to date before every wait that can block.
class View {
 public:
  virtual ~View() = default;
  virtual void show(const Screen& screen) = 0;
};

}  // namespace fairwick::console
