// The main menu and its command 8, which recomputes every handicap.
#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "shell/shell.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::app {

namespace {

// "E" corrects entries; the menu does not name it, so its text stays as it always was.
constexpr MenuItem main_items[] = {
    {'1', "1) START A NEW LEAGUE AND PLAYER LIST", Step::new_league},
    {'2', "2) SEARCH FOR A PLAYER", Step::search_player},
    {'3', "3) CHECK PLAYER LISTING", Step::player_listing},
    {'4', "4) ADD A NEW PLAYER TO LIST", Step::add_player},
    {'5', "5) ADD NEW SCORE TO PLAYER", Step::search_for_score},
    {'6', "6) AUXILIARY INPUTS", Step::auxiliary_inputs},
    {'7', "7) CHECK TEAM LISTING", Step::team_listing},
    {'8', "8) UPDATE ALL HANDICAPS", Step::update_all_handicaps, 16},
    {'C', "C) CHECK LOWEST NET SCORES", Step::lowest_net_scores},
    {'P', "P) PRINTING ROUTINES", Step::print_routine},
    {'S', "S) SET-UP UTILITIES", Step::setup_utilities},
    {'X', "X) EXIT ROUTINE", Step::exit_routine},
    {'E', "", Step::correct_entries},
};

// Starts from a cleared screen, so nothing of the screen that led here shows through.
void draw_heading(console::Console& c) {
  c.clear_screen();
  rule_of_stars(c, 32, 15);
  c.banner(2, 24, " FAIRWICK ");
  rule_of_stars(c, 32, 15);
  c.tab_to(25);
  c.print_text("THIS SYSTEM HANDLES 100 PLAYERS");
  rule_of_stars(c, 20, 40);
  c.print_line();
  c.banner(7, 30, "  DO YOU WANT TO ?");
  c.print_line();
}

}  // namespace

// The heading is drawn again on each entry. main_items pairs each key with a Step, so a new
// command needs a row there and, for a new Step, one in the table of shell/steps.cpp.
Step main_menu(App& app) {
  draw_heading(app.console);
  return menu_choice(app.console, main_items, 26, 23);
}

// Works on the league in memory and writes no file; saving is a step of its own.
Step update_all_handicaps(App& app) {
  auto& c = app.console;
  c.clear_screen();
  c.print_line();
  rule_of_stars(c, 20, 40);
  c.tab_to(13);
  c.print_text("YOU HAVE INDICATED THAT YOU WISH TO UPDATE ALL HANDICAPS");
  c.print_line();
  c.tab_to(33);
  c.print_text("IS THIS TRUE ?");
  c.print_line();
  c.tab_to(30);
  c.print_text("ENTER YOUR CHOICE Y/N");
  // Nothing has been changed up to here, so a key that is_yes does not accept leaves every
  // handicap as it was.
  if (!is_yes(c.wait_key())) return Step::main_menu;

  c.clear_screen();
  // Goes up before the call below, which returns only when the recomputation is over.
  c.banner(12, 14, " PLEASE WAIT WHILE PLAYER HANDICAPS ARE RECOMPUTED ");
  league::update_every_handicap(app.league);
  c.clear_screen();
  c.locate(11, 35);
  c.print_text("UPDATE COMPLETE");
  c.print_line();
  // Holds the message: main_menu clears the screen first thing, which would wipe it at once.
  press_any_key(c, 35);
  return Step::main_menu;
}

}  // namespace fairwick::app
