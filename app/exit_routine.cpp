// The exit routine (save, return, leave), the chain of screens and the error recovery.
#include <string>

#include "app/app.hpp"
#include "console/cp437.hpp"
#include "console/numbers.hpp"
#include "league/league_file.hpp"

namespace fairwick::app {

using console::banner_colours;
using console::normal_colours;

namespace {

// One text holds both sentences, and the blanks between them are layout: changing the wording of
// the first shifts the second on the screen.
const std::string save_reminder =
    "                  IF CHANGES IN PLAYER DATA HAVE BEEN MADE                                 "
    "BE SURE TO SAVE CURRENT DATA BEFORE EXITING THE PROGRAM              ";

// Waits for a key so that the notice is read before the caller throws the failure on and another
// screen replaces it.
void save_failed_notice(console::Console& c, const std::string& reason) {
  c.clear_screen();
  c.banner(10, 26, " THE DATA COULD NOT BE SAVED ");
  c.print_line();
  c.tab_to(20);
  c.print_text("THE FILE LEAGDAT HAS BEEN LEFT AS IT WAS.");
  c.tab_to(20);
  // From column 20, 60 characters end at column 79; a longer reason is cut there.
  c.print_text(console::upper_case(reason.substr(0, 60)));
  c.print_line();
  c.tab_to(35);
  c.print_text("PRESS ANY KEY");
  c.wait_key();
}

}  // namespace

Step exit_routine(App& app) {
  auto& c = app.console;
  auto& lg = app.league;
  c.clear_screen();
  c.banner(2, 32, " EXIT ROUTINE ");
  c.set_colours(console::blink_banner_colours);
  c.locate(4, 10);
  c.print_text(save_reminder);
  c.set_colours(normal_colours);
  c.print_line();
  c.banner(8, 30, "  DO YOU WANT TO ?", console::choice_colours);
  c.print_line();
  c.tab_to(27);
  c.print_text("S) SAVE CURRENT DATA");
  c.print_line();
  c.tab_to(27);
  c.print_text("R) RETURN TO MAIN MENU");
  c.print_line();
  c.tab_to(27);
  c.print_text("X) EXIT THE PROGRAM");
  c.banner(16, 30, " ENTER YOUR CHOICE ");

  lg.menu_key = c.wait_key();
  const std::string upper = console::upper_case(lg.menu_key);
  // The letters are turned into the numbers tested below, so "s" becomes "1" and leads to the
  // save. Typing 1 or 2 works as well, and a key whose value is neither, such as R, returns to the
  // main menu.
  if (upper == "S") lg.menu_key = "1";
  if (upper == "X") lg.menu_key = "2";
  c.clear_screen();
  lg.menu_choice = console::to_single(console::text_value(lg.menu_key));
  if (lg.menu_choice == 1) return Step::save_current_data;
  if (lg.menu_choice == 2) return Step::quit;
  return Step::main_menu;
}

Step save_current_data(App& app) {
  auto& c = app.console;
  c.clear_screen();
  try {
    league::save_league(app.league, app.files, app.backup_before_save);
  } catch (const Failure& failure) {
    save_failed_notice(c, failure.what());
    // The bare throw passes on the same failure with its type intact, and recover then chooses the
    // next step.
    throw;
  }
  // Cleared only after a successful save. A save that throws leaves it set, so the next attempt
  // still asks for the backup.
  app.backup_before_save = false;
  c.clear_screen();
  c.locate(10, 24);
  c.print_text("CURRENT DATA HAS BEEN SAVED");
  c.pause(2);
  return Step::exit_routine;
}

// A normal return tells the caller to make another attempt; the throw unwinds the printout
// instead, up to the handler in run.
void printer_not_ready(console::Console& c) {
  c.print_line();
  c.banner(12, 26, " PLEASE TURN ON THE PRINTER ");
  // About once a second the statement is tried again; Esc gives up the printout.
  if (c.wait_for_escape(1.0)) throw Failure("printout abandoned at the printer message");
}

// Each screen function returns the step that follows it, and run passes that step back in here.
Step run_step(App& app, Step step) {
  switch (step) {
    case Step::start_up:
      return start_up(app);
    case Step::main_menu:
      return main_menu(app);
    case Step::update_all_handicaps:
      return update_all_handicaps(app);
    case Step::exit_routine:
      return exit_routine(app);
    case Step::save_current_data:
      return save_current_data(app);
    case Step::quit:
      return Step::quit;
    default:
      // Commands still to come show the main menu again.
      return Step::main_menu;
  }
}

Step recover(App& app, std::exception_ptr failure) {
  try {
    // Throwing the stored failure again lets the handlers below sort it by type; the specific ones
    // must stay ahead of the catch-all.
    std::rethrow_exception(failure);
  } catch (const league::LeagueFileMissing&) {
    auto& c = app.console;
    c.clear_screen();
    c.banner(12, 8, " THE FILE LEAGDAT. MUST BE IN THE SAME DIRECTORY AS THE PROGRAM ");
    c.pause(8);
    app.farewell = "The file LEAGDAT must be in the directory that fairwick is started in.";
    return Step::quit;
  } catch (const console::ScriptEnded&) {
    // This leaves recover from inside the handler in run, so it ends the loop and passes to the
    // caller of run instead of choosing another screen.
    throw;
  } catch (const console::TerminalLost&) {
    throw;
  } catch (...) {
    // Any other failure abandons the running command, nothing undone.
    return app.league.menu_key == "11" ? Step::statistics_printout : Step::print_routine;
  }
}

// When a step throws, the assignment from run_step does not happen, and recover supplies the next
// step in its place.
int run(App& app) {
  Step step = Step::start_up;
  while (step != Step::quit) {
    try {
      step = run_step(app, step);
    } catch (...) {
      step = recover(app, std::current_exception());
    }
  }
  return 0;
}

}  // namespace fairwick::app
