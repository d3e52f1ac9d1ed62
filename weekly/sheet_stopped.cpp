// A weekly sheet that a failure cut short says so before the checklist comes back, so that a
// failed sheet is never taken for a finished one.
#include "app/notices.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {

Step sheet_stopped(App& app, const app::Stopped& stopped) {
  auto& c = app.console;
  app::printout_stopped(c, stopped);
  c.locate(17, 19);
  c.print_text("PRESS ANY KEY TO RETURN TO THE PRINT ROUTINE");
  app::wait_fresh_key(c);  // keys typed for the pairs must not pass it unseen
  return Step::print_routine;
}

}  // namespace fairwick::weekly
