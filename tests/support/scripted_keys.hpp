// Keys from a script on a virtual clock: what the console tests and the screen tests type.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "console/keys.hpp"

namespace fairwick::testing {

// Thrown when a scripted key source has no key left for a wait without a deadline: to the
// program the keyboard is gone, so the error recovery lets it through and the run ends there.
struct ScriptEnded : console::TerminalLost {};

class ScriptedKeys : public console::KeySource {
 public:
  std::optional<std::string> next_key(std::optional<console::TimePoint> deadline) override;
  console::TimePoint now() override { return now_; }
  // A held key is not yet pressed.
  bool key_waiting() override { return !keys_.empty() && keys_.front() != held; }

  void add(const std::string& key) { keys_.push_back(key); }
  // Each character of `text` as one key.
  void type(const std::string& text);
  // The keys added after this are pressed only once the program waits for a key (a wait or a
  // pause, not a poll): they were not typed ahead, but after what the program showed then.
  void hold() { keys_.emplace_back(held); }
  bool empty() const { return keys_.empty(); }
  // Seconds of virtual time that have passed.
  double elapsed() const;

 private:
  inline static const std::string held{"\x01held", 5};  // no key has this form
  std::deque<std::string> keys_;
  console::TimePoint start_{};
  console::TimePoint now_{};
};

}  // namespace fairwick::testing
