// The loop that runs the chain of screens, and the one error recovery around it.
#include "shell/chain.hpp"

#include <utility>

#include "common/failure.hpp"
#include "console/keys.hpp"

namespace fairwick::app {

Next run_step(App& app, const Next& next) {
  if (next.step == Step::quit) return Step::quit;
  return screen_of(next.step)(app, next);
}

Next recover(App& app, Step running, const std::exception_ptr& failure) {
  // A printout cut short is given up whole: nothing half-done reaches the paper.
  app.printer.cancel_printout();
  // What ends the run goes on up. Any other failure abandons the running command, nothing
  // undone, and the chain goes on where the table says, with the failure for a screen that shows it.
  Stopped stopped;
  try {
    std::rethrow_exception(failure);
  } catch (const console::TerminalLost&) {
    throw;
  } catch (const Failure& e) {
    stopped = {e.what(), e.name_at, e.name_size};
  } catch (const std::exception& e) {
    stopped.reason = e.what();
  } catch (...) {
    stopped.reason = "an unknown failure";
  }
  return {after_failure_of(running), std::move(stopped)};
}

int run(App& app, const Next& first, const std::function<void(Step)>& before_step) {
  Next next = first;
  while (next.step != Step::quit) {
    if (before_step) before_step(next.step);
    try {
      next = run_step(app, next);
    } catch (const Leave& leave) {
      next = leave.next;
    } catch (...) {
      next = recover(app, next.step, std::current_exception());
    }
  }
  return app.exit_status;
}

}  // namespace fairwick::app
