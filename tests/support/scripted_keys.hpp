// Keys from a script on a virtual clock: what the console tests and the screen tests type.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

namespace fairwick::console {
// How a failed expectation names a key.
void PrintTo(Key key, std::ostream* os);
}  // namespace fairwick::console

namespace fairwick::testing {

// The keys of a text, one for each character, except that a zero character and the one after
// it are one special key with that scan code (as "\0H" for Up).
std::vector<console::Key> keys(std::string_view text);

// Thrown when a scripted key source has no key left for a wait without a deadline: to the
// program the keyboard is gone, so the error recovery lets it through and the run ends there.
struct ScriptEnded : console::TerminalLost {};

class ScriptedKeys : public console::KeySource {
 public:
  std::optional<console::Key> next_key(std::optional<console::TimePoint> deadline) override;
  console::TimePoint now() override { return now_; }
  // A held key is not yet pressed.
  bool key_waiting() override { return !keys_.empty() && keys_.front(); }

  void add(console::Key key) { keys_.emplace_back(key); }
  // The keys of `text`, as keys() reads them: "x", "\r", a special key's "\0H" or a run of them.
  void add(std::string_view text) { type(text); }
  void type(std::string_view text);
  // The keys added after this are pressed only once the program waits for a key (a wait or a
  // pause, not a poll): they were not typed ahead, but after what the program showed then.
  void hold() { keys_.emplace_back(std::nullopt); }
  bool empty() const { return keys_.empty(); }
  // Seconds of virtual time that have passed.
  double elapsed() const;

 private:
  std::deque<std::optional<console::Key>> keys_;  // none where the script holds
  console::TimePoint start_{};
  console::TimePoint now_{};
};

}  // namespace fairwick::testing
