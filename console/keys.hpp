// Where keys come from: the terminal's keyboard or a test script. A key is an ordinary key
// (a code-page byte) or a special key (the PC scan code of a key that types nothing). A key is
// a small value, copied as freely as an int.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace fairwick::console {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

class Key {
 public:
  static constexpr Key ordinary(char byte) { return Key(static_cast<std::uint8_t>(byte)); }
  static constexpr Key special(std::uint8_t scan) {
    return Key(static_cast<std::uint16_t>(special_bit | scan));
  }

  constexpr bool is_special() const { return (code_ & special_bit) != 0; }
  // The code-page byte of an ordinary key; a special key types none and gives '\0'.
  constexpr char character() const { return is_special() ? '\0' : static_cast<char>(code_); }
  // The scan code of a special key; 0 for an ordinary key.
  constexpr std::uint8_t scan() const { return is_special() ? static_cast<std::uint8_t>(code_) : 0; }

  friend constexpr bool operator==(Key, Key) = default;

 private:
  static constexpr std::uint16_t special_bit = 0x100;
  constexpr explicit Key(std::uint16_t code) : code_(code) {}
  std::uint16_t code_;
};

namespace key {
inline constexpr Key enter = Key::ordinary('\r');
inline constexpr Key backspace = Key::ordinary('\b');
inline constexpr Key escape = Key::ordinary('\x1b');
inline constexpr Key tab = Key::ordinary('\t');
inline constexpr std::uint8_t scan_up = 72, scan_down = 80, scan_left = 75, scan_right = 77;
inline constexpr std::uint8_t scan_home = 71, scan_end = 79, scan_insert = 82, scan_delete = 83;
inline constexpr std::uint8_t scan_page_up = 73, scan_page_down = 81;
inline constexpr std::uint8_t scan_f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t scan_f11 = 133, scan_f12 = 134;
// The special keys by name (`del` for Delete, as `delete` is a word of the language).
inline constexpr Key up = Key::special(scan_up), down = Key::special(scan_down),
                     left = Key::special(scan_left), right = Key::special(scan_right);
inline constexpr Key home = Key::special(scan_home), end = Key::special(scan_end),
                     insert = Key::special(scan_insert), del = Key::special(scan_delete);
inline constexpr Key page_up = Key::special(scan_page_up), page_down = Key::special(scan_page_down);
inline constexpr Key f1 = Key::special(scan_f1), f11 = Key::special(scan_f11), f12 = Key::special(scan_f12);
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
  virtual std::optional<Key> next_key(std::optional<TimePoint> deadline) = 0;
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
