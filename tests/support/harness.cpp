#include "support/harness.hpp"

namespace fairwick::testing {

std::optional<std::string> ScriptedKeys::next_key(std::optional<console::TimePoint> deadline) {
  if (!keys_.empty()) {
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  }
  if (!deadline) throw console::ScriptEnded{};
  if (*deadline > now_) now_ = *deadline;
  return std::nullopt;
}

void ScriptedKeys::type(const std::string& text) {
  for (char c : text) keys_.emplace_back(1, c);
}

double ScriptedKeys::elapsed() const { return std::chrono::duration<double>(now_ - start_).count(); }

TestApp::TestApp() = default;

bool TestApp::run_from(app::Step first) {
  try {
    app::run(app, first);
    return false;
  } catch (const console::ScriptEnded&) {
    return true;
  }
}

bool TestApp::run_program() { return run_from(app::Step::start_up); }

std::string TestApp::row(int r) const { return trimmed(console.screen().row_text(r)); }

}  // namespace fairwick::testing
