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
  last_step = first;
  try {
    while (last_step != app::Step::quit) {
      try {
        last_step = app::run_step(app, last_step);
      } catch (...) {
        last_step = app::recover(app, std::current_exception());
      }
    }
    return false;
  } catch (const console::ScriptEnded&) {
    return true;
  }
}

bool TestApp::run_program() { return run_from(app::Step::start_up); }

std::string TestApp::row(int r) const {
  std::string s = console.screen().row_text(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const char* const small_league_file =
    " 2,4,MAPLE LEAGUE,TUESDAY,12,10.5,0,0,0,0,0,0,0,0,0,0,2, 18 \r\n"
    "JOHN DOE 555-1234,MARY ROE 555-9876,BOB POE 555-1111, 72 , 20 , 0 , 0 , 0 ,\r\n"
    "SMITH JOHN,0,0,0,0,0,0,0,0,92,88,95\r\n"
    "90,85,99,87,91,93,89,86,94,14.42,1,12\r\n"
    "JONES AL,80,80,80,80,80,80,80,79,79,79,0\r\n"
    "0,0,0,0,0,0,0,0,0,5.011998,S,3.5\r\n";

}  // namespace fairwick::testing
