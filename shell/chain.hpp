// The chain of screens with its one error recovery.
#pragma once

#include <exception>
#include <functional>

#include "app/app.hpp"

namespace fairwick::app {

// A screen as the chain runs it: given what the step that led to it carries, it runs its
// dialogue and names the screen that comes next with what that one needs.
using ScreenFn = Next (*)(App&, const Next& arrived);

// The function of a screen, and the screen that a failure during it leads to (the table).
ScreenFn screen_of(Step step);
Step after_failure_of(Step step);

// Runs one screen.
Next run_step(App& app, const Next& next);

// The program-wide error recovery: where to go after `failure` ended the screen `running`,
// with the failure for a screen that says why. Rethrows what must end the run: a lost
// terminal (as a test's key script that has run out).
Next recover(App& app, Step running, const std::exception_ptr& failure);

// Runs the chain from `first` until the program ends; returns the exit status. `before_step`,
// when given, is told of each screen before it runs.
int run(App& app, const Next& first = Step::start_up, const std::function<void(Step)>& before_step = {});

}  // namespace fairwick::app
