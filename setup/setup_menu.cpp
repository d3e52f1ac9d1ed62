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

void draw_setup_menu(console::Console& c) {
  c.clear_screen();
  app::rule_of_stars(c, 32, 15);
  c.banner(2, 30, " SET-UP UTILITIES ");
  app::rule_of_stars(c, 20, 40);
  c.print_line();
  c.banner(5, 30, "  DO YOU WANT TO ?");
  c.print_line();
  app::lines_at(
      c, 26,
      {"1) CHANGE A PLAYERS TEAM NUMBER", "2) ZERO TEAM POINTS", "3) ZERO PLAYER POINTS",
       "4) ZERO ALL PLAYER SCORES EXCEPT LAST FOUR", "5) CHANGE THE PRESIDENT'S NAME",
       "6) CHANGE THE SUB COORDINATOR", "7) CHANGE THE HANDICAPER", "8) CHANGE THE PAR VALUE OF THE COURSE",
       "9) CHANGE THE DAY THAT THE LEAGUE PLAYS", "P) PRINT OUT PLAYER STATISTICS",
       "T) CHANGE THE NUMBER OF TEAMS IN THE LEAGUE", "N) CHANGE THE NUMBER OF PLAYERS PER TEAM",
       "C) CHANGE HANDICAP METHOD", "R) RETURN TO MAIN MENU", ""});
  c.banner(22, 30, " ENTER YOUR CHOICE ");
}

// The choice text of a menu key: digits as typed, the letters "10" to "14".
std::string choice_text(char key) {
  switch (key) {
    case 'R':
      return "10";
    case 'P':
      return "11";
    case 'C':
      return "12";
    case 'T':
      return "13";
    case 'N':
      return "14";
    default:
      return std::string(1, key);
  }
}

constexpr Step choice_steps[] = {
    Step::setup_utilities,  // no choice 0
    Step::change_team_number, Step::zero_team_points,    Step::zero_player_points,
    Step::zero_old_scores,    Step::change_president,    Step::change_sub_coordinator,
    Step::change_handicapper, Step::change_course_par,   Step::change_league_day,
    Step::main_menu,          Step::statistics_printout, Step::change_handicap_method,
    Step::change_team_count,  Step::change_team_size,
};

// The found player's heading and line: number, name, team.
void show_team_line(console::Console& c, const league::League& lg, int p) {
  c.print_text("               NO.       PLAYER NAME            TEAM NO.   ");
  c.print_line();
  c.tab_to(15);
  c.print_number(static_cast<float>(p), console::End::stay);
  c.tab_to(26);
  c.print_text(lg.roster.player_name[p], console::End::stay);
  c.tab_to(52);
  c.print_text(lg.roster.team_no[p]);
}

char team_menu(console::Console& c) { return roster::result_menu(c, {"(C) CHANGE TEAM NO."}); }

}  // namespace

Step setup_utilities(App& app) {
  auto& c = app.console;
  auto& ses = app.session;
  draw_setup_menu(c);
  ses.menu_key = choice_text(app::wait_menu_key(c, "123456789RPCTN")[0]);
  ses.menu_choice = app::choice_number(ses.menu_key);
  c.clear_screen();
  return choice_steps[ses.menu_choice];
}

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

bool confirmed(console::Console& c) {
  c.banner(12, 28, " ARE YOU SURE ?? ");
  c.print_line();
  c.locate(14, 30);
  c.print_text("YES OR NO ???");
  return app::is_yes(c.wait_key());
}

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
  const int p = *found;
  for (;;) {
    show_team_line(c, lg, p);
    switch (team_menu(c)) {
      case 'S':
        return Step::change_team_number;
      case 'R':
        return Step::setup_utilities;
      case 'C':
        lg.roster.team_no[p] = c.input_text("                      ENTER NEW TEAM NO. ");
        c.clear_screen();
        break;
      default:
        return Step::main_menu;
    }
  }
}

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
  c.banner(4, 5,
           "        THIS OPTION WILL DELETE ALL PLAYER SCORES EXCEPT THE LAST FOUR AND THEN  ADJUSTS THEM TO "
           "EQUAL THE PLAYERS CURRENT HANDICAP. ");
  if (!confirmed(c)) return Step::setup_utilities;
  league::keep_last_four_scores(app.league);
  return finished(c);
}

}  // namespace fairwick::setup
