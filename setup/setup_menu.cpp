// The set-up menu, its shared finished and confirmation screens, and options 1 to 4: a player's
// team number and the season resets.
#include <string>

#include "app/dialogs.hpp"
#include "league/setup_rules.hpp"
#include "roster/roster.hpp"
#include "setup/setup.hpp"
#include "text/numbers.hpp"

namespace fairwick::setup {

namespace {

// Each row ties a key to its label and to the step it leads to. The key also stands inside the
// label's text, so a row whose key changes needs both altered together. setup_utilities passes the
// whole table to app::menu_choice.
constexpr app::MenuItem setup_items[] = {
    {'1', "1) CHANGE A PLAYERS TEAM NUMBER", Step::change_team_number},
    {'2', "2) ZERO TEAM POINTS", Step::zero_team_points},
    {'3', "3) ZERO PLAYER POINTS", Step::zero_player_points},
    {'4', "4) ZERO ALL PLAYER SCORES EXCEPT LAST FOUR", Step::zero_old_scores},
    {'5', "5) CHANGE THE PRESIDENT'S NAME", Step::change_president},
    {'6', "6) CHANGE THE SUB COORDINATOR", Step::change_sub_coordinator},
    {'7', "7) CHANGE THE HANDICAPER", Step::change_handicapper},
    {'8', "8) CHANGE THE PAR VALUE OF THE COURSE", Step::change_course_par},
    {'9', "9) CHANGE THE DAY THAT THE LEAGUE PLAYS", Step::change_league_day},
    {'P', "P) PRINT OUT PLAYER STATISTICS", Step::statistics_printout},
    {'T', "T) CHANGE THE NUMBER OF TEAMS IN THE LEAGUE", Step::change_team_count},
    {'N', "N) CHANGE THE NUMBER OF PLAYERS PER TEAM", Step::change_team_size},
    {'C', "C) CHANGE HANDICAP METHOD", Step::change_handicap_method},
    {'R', "R) RETURN TO MAIN MENU", Step::main_menu},
};

void draw_heading(console::Console& c) {
  c.clear_screen();
  app::rule_of_stars(c, 32, 15);
  c.banner(2, 30, " SET-UP UTILITIES ");
  app::rule_of_stars(c, 20, 40);
  c.print_line();
  c.banner(5, 30, "  DO YOU WANT TO ?");
  c.print_line();
}

// The found player's heading and line: number, name, team.
void show_team_line(console::Console& c, const league::League& lg, int p) {
  c.print_text("               NO.       PLAYER NAME            TEAM NO.   ");
  c.print_line();
  // The tab stops are matched by hand to the heading's text: the name starts under PLAYER NAME and
  // the team falls under TEAM NO. A changed heading needs changed stops.
  c.tab_to(15);
  c.print_number(p, console::End::stay);
  c.tab_to(26);
  c.print_text(lg.roster.player_name[p], console::End::stay);
  c.tab_to(52);
  c.print_text(lg.roster.team_no[p]);
}

// Serves both the found and the not-found case; change_team_number interprets the key in a switch
// of its own for each.
char team_menu(console::Console& c) { return roster::result_menu(c, {"(C) CHANGE TEAM NO."}); }

}  // namespace

Step setup_utilities(App& app) {
  draw_heading(app.console);
  return app::menu_choice(app.console, setup_items, 26, 22);
}

// Clears first and then shares done_over_screen, so both endings lead back to the same menu.
Step finished(console::Console& c) {
  c.clear_screen();
  return done_over_screen(c);
}

Step done_over_screen(console::Console& c) {
  c.banner(12, 38, " DONE ");
  c.print_line();
  app::press_any_key(c, 35);
  return Step::setup_utilities;
}

// Draws from row 12 without clearing, so a warning printed higher up stays readable while the
// question waits. A single key decides.
bool confirmed(console::Console& c) {
  c.banner(12, 28, " ARE YOU SURE ?? ");
  c.print_line();
  c.locate(14, 30);
  c.print_text("YES OR NO ???");
  return app::is_yes(c.wait_key());
}

// Each way out names the next step: S starts this screen over with a new search, R goes to the
// set-up menu, and a key without a case goes to the main menu.
Step change_team_number(App& app) {
  auto& c = app.console;
  auto& lg = app.league;
  const auto found = roster::search_screen(app, " CHANGE PLAYERS TEAM NUMBER ", 28);
  if (!found) {
    roster::not_found_screen(c);
    // No player is selected: "C" has no one to change and leads on like any other key.
    switch (team_menu(c)) {
      case 'S':
        return Step::change_team_number;
      case 'R':
        return Step::setup_utilities;
      default:
        return Step::main_menu;
    }
  }
  // Every case of the not-found switch returns, so found holds a player number here.
  const int p = *found;
  for (;;) {
    show_team_line(c, lg, p);
    switch (team_menu(c)) {
      case 'S':
        return Step::change_team_number;
      case 'R':
        return Step::setup_utilities;
      case 'C':
        // The entered text goes straight into the roster in memory. The break leaves only the
        // switch, so the loop shows the line again with the new team and C can be chosen once
        // more.
        lg.roster.team_no[p] = c.input_text("                      ENTER NEW TEAM NO. ");
        c.clear_screen();
        break;
      default:
        return Step::main_menu;
    }
  }
}

// The league is touched only after a yes; any other answer returns to the menu with the points as
// they were.
Step zero_team_points(App& app) {
  if (!confirmed(app.console)) return Step::setup_utilities;
  league::zero_team_points(app.league);
  return finished(app.console);
}

Step zero_player_points(App& app) {
  if (!confirmed(app.console)) return Step::setup_utilities;
  league::zero_player_points(app.league);
  return finished(app.console);
}

Step zero_old_scores(App& app) {
  auto& c = app.console;
  // Printed before confirmed is called, which leaves the rows above its question alone, so the
  // user reads what will be lost while answering.
  c.banner(4, 5,
           "        THIS OPTION WILL DELETE ALL PLAYER SCORES EXCEPT THE LAST FOUR AND THEN  ADJUSTS THEM TO "
           "EQUAL THE PLAYERS CURRENT HANDICAP. ");
  if (!confirmed(c)) return Step::setup_utilities;
  league::keep_last_four_scores(app.league);
  return finished(c);
}

}  // namespace fairwick::setup
