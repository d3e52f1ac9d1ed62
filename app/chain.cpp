// The loop that runs the chain of screens, and the one error recovery around it.
#include "app/chain.hpp"

#include "common/failure.hpp"
#include "console/keys.hpp"

namespace fairwick::app {

Step run_step(App& app, Step step) {
  if (step == Step::quit) return Step::quit;
  return screen_of(step)(app);
}

Step recover(App& app, Step running, const std::exception_ptr& failure) {
  // A printout cut short is given up whole: nothing half-done reaches the paper.
  app.printer.cancel_printout();
  // What ends the run goes on up. Any other failure abandons the running command, nothing
  // undone, and the chain goes on where the table says; the reason stays for a screen that shows it.
  app.session.failure_name_size = 0;
  try {
    std::rethrow_exception(failure);
  } catch (const console::TerminalLost&) {
    throw;
  } catch (const Failure& e) {
    app.session.failure_reason = e.what();
    app.session.failure_name_at = e.name_at;
    app.session.failure_name_size = e.name_size;
  } catch (const std::exception& e) {
    app.session.failure_reason = e.what();
  } catch (...) {
    app.session.failure_reason = "an unknown failure";
  }
  return after_failure_of(running);
}

int run(App& app, Step first, const std::function<void(Step)>& before_step) {
  Step step = first;
  while (step != Step::quit) {
    if (before_step) before_step(step);
    try {
      step = run_step(app, step);
    } catch (const Leave& leave) {
      step = leave.next;
    } catch (...) {
      step = recover(app, step, std::current_exception());
    }
  }
  return app.exit_status;
}

}  // namespace fairwick::app
