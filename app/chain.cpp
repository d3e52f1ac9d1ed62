// The loop that runs the chain of screens, and the one error recovery around it.
#include "app/chain.hpp"

#include <string>

#include "app/notices.hpp"
#include "common/failure.hpp"
#include "console/keys.hpp"
#include "league/league_file.hpp"

namespace fairwick::app {

Step run_step(App& app, Step step) {
  if (step == Step::quit) return Step::quit;
  return screen_of(step)(app);
}

namespace {

std::string reason_of(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an unknown failure";
}

}  // namespace

Step recover(App& app, Step running, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const league::LeagueFileMissing&) {
    auto& c = app.console;
    c.clear_screen();
    c.banner(12, 8, " THE FILE LEAGDAT. MUST BE IN THE SAME DIRECTORY AS THE PROGRAM ");
    discard_typed_ahead(c);  // the key that ended the title must not end this at once
    c.pause(8);
    app.farewell = "The file LEAGDAT must be in the directory that fairwick is started in.";
    return Step::quit;
  } catch (const console::TerminalLost&) {
    throw;
  } catch (...) {
    // Any other failure abandons the running command, nothing undone. A failed statistics
    // printout says why and waits: printing again at once could fail for ever.
    if (running != Step::statistics_printout) return Step::print_routine;
    app.session.failure_reason = reason_of(failure);
    return Step::statistics_stopped;
  }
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

void printer_not_ready(console::Console& c) {
  c.print_line();
  c.banner(12, 26, " PLEASE TURN ON THE PRINTER ");
  // About once a second the statement is tried again; Esc gives up the printout.
  if (c.wait_for_escape(1.0)) throw Failure("printout abandoned at the printer message");
}

}  // namespace fairwick::app
