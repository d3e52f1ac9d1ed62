/*
 * Turns script text into keys and hands them out one at a time on a virtual clock that moves only
 * when a wait ends without a key.
 */
#include "support/scripted_keys.hpp"

#include <cstdio>

namespace fairwick::console {

void PrintTo(Key key, std::ostream* os) {
  char text[16];
  if (key.is_special()) {
    std::snprintf(text, sizeof text, "special %u", static_cast<unsigned>(key.scan()));
  } else {
    std::snprintf(text, sizeof text, "0x%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(key.character())));
  }
  *os << text;
}

}  // namespace fairwick::console

namespace fairwick::testing {

std::vector<console::Key> keys(std::string_view text) {
  std::vector<console::Key> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A zero as the last character has no scan code after it and becomes an ordinary key.
    if (text[i] == '\0' && i + 1 < text.size()) {
      out.push_back(console::Key::special(static_cast<std::uint8_t>(text[++i])));
    } else {
      out.push_back(console::Key::ordinary(text[i]));
    }
  }
  return out;
}

std::optional<console::Key> ScriptedKeys::next_key(std::optional<console::TimePoint> deadline) {
  // Only a real wait releases a hold. A deadline already reached is a poll and leaves it in front.
  if (!keys_.empty() && !keys_.front() && (!deadline || *deadline > now_)) keys_.pop_front();
  if (!keys_.empty() && keys_.front()) {
    const console::Key k = *keys_.front();
    keys_.pop_front();
    return k;
  }
  if (!deadline) throw ScriptEnded{};
  // Jumps straight to the deadline, but never back when that has already passed.
  if (*deadline > now_) now_ = *deadline;
  return std::nullopt;
}

void ScriptedKeys::type(std::string_view text) {
  for (const console::Key k : keys(text)) keys_.emplace_back(k);
}

double ScriptedKeys::elapsed() const { return std::chrono::duration<double>(now_ - start_).count(); }

}  // namespace fairwick::testing
