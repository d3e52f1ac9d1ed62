// Turns the bytes a terminal sends for the keyboard (UTF-8 text, control bytes and the
// xterm/VT escape sequences) into the keys of keys.hpp. Pure: times are passed in.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/keys.hpp"

namespace fairwick::console {

class KeyDecoder {
 public:
  // How long after an ESC byte with nothing following it the Esc key is decided; terminals
  // send the rest of a sequence in the same write, so this only needs to outlast a slow link.
  static constexpr std::chrono::milliseconds escape_wait{50};

  // The bytes of one read, which arrived at `now`.
  void feed(std::string_view bytes, TimePoint now);
  void feed(std::uint8_t byte, TimePoint now);

  // When flush() will decide a pending ESC (or drop an unfinished sequence); nullopt when
  // nothing waits on time. The caller waits for input until then.
  std::optional<TimePoint> deadline() const;
  // Call when nothing more arrived by `now`: from the deadline on, a pending ESC becomes the
  // Esc key and an unfinished sequence is dropped. Before the deadline it does nothing.
  void flush(TimePoint now);

  bool has_key() const { return !keys_.empty(); }
  std::optional<Key> next_key();

 private:
  enum class State { ground, escape, csi, csi_bracket, ss3, utf8 };

  void ground(std::uint8_t b, TimePoint now);
  void escape(std::uint8_t b, TimePoint now);
  void csi(std::uint8_t b, TimePoint now);
  void csi_bracket(std::uint8_t b, TimePoint now);
  void ss3(std::uint8_t b, TimePoint now);
  void utf8(std::uint8_t b, TimePoint now);
  void start_escape(TimePoint now);
  void finish_csi(std::uint8_t final_byte);
  void finish_ss3(std::uint8_t final_byte);
  void push(Key key) { keys_.push_back(key); }

  State state_ = State::ground;
  TimePoint since_{};      // the last byte of the pending sequence
  std::string params_;     // parameter and intermediate bytes of the sequence, kept short
  bool overlong_ = false;  // the sequence had more of them than are kept: it is no key
  char32_t code_point_ = 0;
  int utf8_left_ = 0;
  std::uint8_t utf8_low_ = 0x80, utf8_high_ = 0xBF;  // the range the next continuation byte must be in
  bool after_cr_ = false;
  TimePoint cr_time_{};
  std::deque<Key> keys_;
};

}  // namespace fairwick::console
