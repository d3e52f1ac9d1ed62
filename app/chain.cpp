// The loop that runs the chain of screens, and the one error recovery around it.
#include "app/chain.hpp"

#include <string>

#include "app/notices.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"
#include "league/league_file.hpp"

namespace fairwick::app {

Step run_step(App& app, Step step) {
  if (step == Step::quit) return Step::quit;
  return screen_of(step)(app);
}

namespace {

// What stopped a printout, and the file name in it.
void record_reason(Session& session, const std::exception_ptr& failure) {
  session.failure_reason = "an unknown failure";
  session.failure_name.clear();
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const Failure& e) {
    session.failure_reason = e.what();
    if (e.name_at < session.failure_reason.size()) {
      session.failure_name = session.failure_reason.substr(e.name_at, e.name_size);
    }
  } catch (const std::exception& e) {
    session.failure_reason = e.what();
  } catch (...) {
  }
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
  } catch (const console::ScriptEnded&) {
    throw;
  } catch (const console::TerminalLost&) {
    throw;
  } catch (...) {
    // Any other failure abandons the running command, nothing undone. A failed printout says
    // why and waits: the sheet must not look finished, and printing again at once could fail
    // for ever.
    if (running == Step::statistics_printout || running == Step::pair_entry) {
      record_reason(app.session, failure);
      return running == Step::pair_entry ? Step::sheet_stopped : Step::statistics_stopped;
    }
    return Step::print_routine;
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
