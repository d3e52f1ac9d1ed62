// Start-up: the title screen, then the league is loaded.
#include <string>

#include "app/notices.hpp"
#include "shell/journal.hpp"
#include "shell/shell.hpp"
#include "storage/league_file.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::app {

using console::banner_colours;
using console::normal_colours;

namespace {

// A league file that is a directory, a FIFO or a device: nothing is loaded and the program ends.
void not_a_file_notice(App& app, const league::NotARegularFile& refused) {
  auto& c = app.console;
  c.clear_screen();
  c.banner(10, 24, " THE FILE LEAGDAT CANNOT BE USED ");
  c.print_line();
  c.tab_to(17);
  c.print_text(text::upper_case("LEAGDAT IS " + refused.kind + ", NOT AN ORDINARY FILE."));
  c.tab_to(17);
  c.print_text("NOTHING HAS BEEN LOADED OR CHANGED; THE PROGRAM ENDS.");
  c.print_line();
  press_any_fresh_key(c, 35);
  app.farewell = std::string(refused.what()) + "; nothing was loaded.";
  app.exit_status = 1;
}

// No league file: the message stays eight seconds or until a key, and the program ends.
void missing_file_notice(App& app) {
  auto& c = app.console;
  c.clear_screen();
  c.banner(12, 8, " THE FILE LEAGDAT. MUST BE IN THE SAME DIRECTORY AS THE PROGRAM ");
  discard_typed_ahead(c);  // the key that ended the title must not end this at once
  c.pause(8);
  app.farewell =
      "The file LEAGDAT must be in the directory that fairwick is started in; fairwick --new-league "
      "writes an empty one there.";
}

void incomplete_file_notice(App& app, int players) {
  auto& c = app.console;
  c.clear_screen();
  c.banner(10, 17, " THE FILE LEAGDAT COULD NOT BE READ TO ITS END ");
  c.print_line();
  c.tab_to(17);
  c.print_text(std::to_string(players) + (players == 1 ? " PLAYER WAS READ COMPLETELY AND IS IN MEMORY."
                                                       : " PLAYERS WERE READ COMPLETELY AND ARE IN MEMORY."));
  c.tab_to(17);
  c.print_text("WHEN YOU SAVE, THE FILE AS IT IS NOW");
  c.tab_to(17);
  c.print_text("WILL BE KEPT AS " + app.files.backup_name(league::league_file_name) + ".");
  c.print_line();
  press_any_fresh_key(c, 35);
}

}  // namespace

Step start_up(App& app) {
  auto& c = app.console;
  c.clear_screen();
  c.set_colours(banner_colours);
  c.locate(4, 27);
  c.print_text(" FAIRWICK ");
  c.locate(6, 32);
  c.print_text(" VERSION 1.4 ");
  c.locate(12, 27);
  c.print_text(" PLEASE WAIT LOADING DATA ");
  c.set_colours(normal_colours);
  c.pause(3);

  league::LoadReport report;
  try {
    report = league::load_league(app.league, app.files);
  } catch (const league::LeagueFileMissing&) {
    missing_file_notice(app);
    return Step::quit;
  } catch (const league::NotARegularFile& refused) {
    not_a_file_notice(app, refused);
    return Step::quit;
  }
  if (!report.complete) {
    app.backup_before_save = true;
    incomplete_file_notice(app, report.players_read);
  }
  if (app.journal != nullptr) app.journal->start(report.file);
  return Step::main_menu;
}

}  // namespace fairwick::app
