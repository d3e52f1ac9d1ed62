// The exit routine: save, return to the main menu, or leave the program.
#include <string>

#include "app/dialogs.hpp"
#include "app/notices.hpp"
#include "shell/journal.hpp"
#include "shell/shell.hpp"
#include "storage/league_file.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::app {

using console::normal_colours;

namespace {

// One string without line breaks: the runs of blanks alone space the two sentences, so a change of
// wording shifts what follows it.
const std::string save_reminder =
    "                  IF CHANGES IN PLAYER DATA HAVE BEEN MADE                                 "
    "BE SURE TO SAVE CURRENT DATA BEFORE EXITING THE PROGRAM              ";

void save_failed_notice(console::Console& c, const std::string& reason) {
  c.clear_screen();
  c.banner(10, 26, " THE DATA COULD NOT BE SAVED ");
  c.print_line();
  c.tab_to(20);
  c.print_text("THE FILE LEAGDAT HAS BEEN LEFT AS IT WAS.");
  // Wrapped at 60, a line that starts in column 20 ends by column 79.
  for (const std::string& line : wrapped(reason, 60)) {
    c.tab_to(20);
    c.print_text(text::upper_case(line));
  }
  c.print_line();
  press_any_fresh_key(c, 35);
}

}  // namespace

// Only picks the next step: S leads to save_current_data, which comes back here afterwards.
Step exit_routine(App& app) {
  auto& c = app.console;
  c.clear_screen();
  c.banner(2, 32, " EXIT ROUTINE ");
  c.set_colours(console::blink_banner_colours);
  c.locate(4, 10);
  c.print_text(save_reminder);
  c.set_colours(normal_colours);
  c.print_line();
  c.banner(8, 30, "  DO YOU WANT TO ?", console::choice_colours);
  lines_at(c, 27, {"", "S) SAVE CURRENT DATA", "", "R) RETURN TO MAIN MENU", "", "X) EXIT THE PROGRAM"});
  c.banner(16, 30, " ENTER YOUR CHOICE ");

  // The digits stand for the letters; every other key returns to the main menu.
  const char key = key_letter(c.wait_key());
  c.clear_screen();
  if (key == 'S' || key == '1') return Step::save_current_data;
  if (key == 'X' || key == '2') {
    // Leaving with unsaved work puts it in the history; the text returned tells where, and is
    // empty when nothing differs from the last save, which leaves the farewell alone.
    if (app.journal != nullptr) {
      if (std::string said = app.journal->discarded(); !said.empty()) app.farewell = std::move(said);
    }
    return Step::quit;
  }
  return Step::main_menu;
}

Step save_current_data(App& app) {
  auto& c = app.console;
  c.clear_screen();
  try {
    league::save_league(app.league, app.files, app.backup_before_save);
  } catch (const Failure& failure) {
    save_failed_notice(c, failure.what());
    // Passed on after the notice, so the flag and the journal below stay untouched and the work
    // still counts as unsaved.
    throw;
  }
  app.backup_before_save = false;
  // Must follow the save: it takes the new file's identity and removes the journal, until then the
  // unsaved work's copy on disk.
  if (app.journal != nullptr) app.journal->saved();
  c.clear_screen();
  c.locate(10, 24);
  c.print_text("CURRENT DATA HAS BEEN SAVED");
  c.pause(2);
  return Step::exit_routine;
}

}  // namespace fairwick::app
