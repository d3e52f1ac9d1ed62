/*
 * Hands out scripted keys in order and moves the virtual clock only when a timed wait finds no key
 * to give.
 */
#include "support/scripted_keys.hpp"

namespace fairwick::testing {

std::optional<std::string> ScriptedKeys::next_key(std::optional<console::TimePoint> deadline) {
  // Only a real wait removes the hold marker; a poll, whose deadline is not after now_, leaves it
  // in front and gets no key.
  if (!keys_.empty() && keys_.front() == held && (!deadline || *deadline > now_)) keys_.pop_front();
  if (!keys_.empty() && keys_.front() != held) {
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  }
  if (!deadline) throw ScriptEnded{};
  if (*deadline > now_) now_ = *deadline;
  return std::nullopt;
}

void ScriptedKeys::type(const std::string& text) {
  for (char c : text) keys_.emplace_back(1, c);
}

double ScriptedKeys::elapsed() const { return std::chrono::duration<double>(now_ - start_).count(); }

}  // namespace fairwick::testing
