/*
 * Runs the screen chain on the wired app and turns ScriptEnded, thrown out of a key wait, into a
 * true result.
 */
#include "support/harness.hpp"

#include "shell/chain.hpp"

namespace fairwick::testing {

TestApp::TestApp() = default;

bool TestApp::run_from(const app::Next& first) {
  try {
    app::run(app, first);
    return false;
  } catch (const ScriptEnded&) {
    return true;
  }
}

bool TestApp::run_program() { return run_from(app::Step::start_up); }

std::string TestApp::row(int r) const { return trimmed(console.screen().row_text(r)); }

}  // namespace fairwick::testing
