// The league settings of the set-up menu: officers, day, teams, team size, handicap method and
// course par. Nothing is recomputed here; handicaps follow when they are next computed.
#include <string>

#include "app/dialogs.hpp"
#include "league/roster_rules.hpp"
#include "league/setup_rules.hpp"
#include "setup/setup.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::setup {

namespace {

// One typed line on row 1, upper-cased into the setting.
Step change_text(App& app, const char* prompt, std::string& field) {
  auto& c = app.console;
  c.clear_screen();
  // `field` refers to the setting itself, so this assignment is the whole change. Whatever
  // input_text returns replaces the old text; an empty answer is not treated as "keep it".
  field = text::upper_case(c.input_text(prompt));
  return finished(c);
}

}  // namespace

// The four text settings differ only in their prompt and in the field handed to change_text, which
// writes straight into the league's settings.
Step change_president(App& app) {
  return change_text(app, " ENTER LEAGUE PRESIDENT AND PHONE NO.", app.league.settings.president);
}

Step change_sub_coordinator(App& app) {
  return change_text(app, " ENTER SUB COORDINATOR AND PHONE NO.", app.league.settings.sub_coordinator);
}

Step change_handicapper(App& app) {
  return change_text(app, " ENTER HANDICAPER AND PHONE NO.", app.league.settings.handicapper);
}

Step change_league_day(App& app) {
  return change_text(app, " ENTER THE DAY THAT THE LEAGUE PLAYS ", app.league.settings.league_day);
}

// A number the tables can hold: the same rule as for a new league. Stored as typed.
Step change_team_count(App& app) {
  auto& c = app.console;
  auto& s = app.league.settings;
  c.clear_screen();
  c.print_text("           THE CURRENT NUMBER OF TEAMS IS ", console::End::stay);
  // Printed from its text, because the count is kept as it was typed; the team size below is
  // turned into a number first.
  c.print_text(s.team_count.text());
  c.print_line();
  // The setting is assigned only once team_count_ok has accepted an answer, so the old count
  // stands while the question is repeated.
  s.team_count = app::input_text_until(c, "           ENTER THE NUMBER OF TEAMS ", league::team_count_ok);
  return finished(c);
}

Step change_team_size(App& app) {
  auto& c = app.console;
  auto& s = app.league.settings;
  c.clear_screen();
  c.print_text("            THE CURRENT NUMBER OF PLAYERS PER TEAM IS ", console::End::stay);
  c.print_number(s.team_size.single());
  c.print_line();
  // Takes the same path as the team count, with team_size_ok as the test; enter_players and the
  // other roster screens are not run again after the change.
  s.team_size =
      app::input_text_until(c, "           ENTER THE NUMBER OF PLAYERS PER TEAM ", league::team_size_ok);
  return finished(c);
}

Step change_handicap_method(App& app) {
  auto& c = app.console;
  auto& s = app.league.settings;
  c.clear_screen();
  c.print_text("        THE CURRENT HANDICAP METHOD IS THE BEST 10 OUT OF THE LAST ", console::End::stay);
  c.print_number(s.handicap_method);
  c.print_line();
  c.print_text("        ENTER HANDICAP METHOD-BEST 10 OUT OF LAST 13? OR 20? SCORES");
  c.print_line();
  float method = 0;
  // The answer waits in `method` until it passes the check. A refused number therefore never
  // reaches the settings, and the old method stays in force until the loop ends.
  do {
    method = c.input_number("                      ENTER A (13 OR 2O) ");
  } while (!league::handicap_method_ok(method));
  s.handicap_method = method;
  return finished(c);
}

Step change_course_par(App& app) {
  auto& c = app.console;
  auto& s = app.league.settings;
  c.clear_screen();
  c.banner(1, 30, " CHANGE THE COURSE PAR ");
  app::rule_of_stars(c, 21, 40);
  c.print_line();
  c.tab_to(27);
  c.print_text("THE CURRENT COURSE PAR IS  ", console::End::stay);
  c.print_number(s.course_par);
  float par = 0;
  do {
    // Inside the loop, so that every repeated prompt is set off by a line end from what stands
    // above it.
    c.print_line();
    par = c.input_number("                          ENTER  THE NEW COURSE PAR ");
  } while (!league::course_par_ok(par));
  // Stored only after course_par_ok has accepted it, and before the lines below, which print the
  // new par and derive the holes from the setting, not from `par`.
  s.course_par = par;
  c.print_line();
  c.tab_to(27);
  c.print_text("THE NEW COURSE PAR IS ", console::End::stay);
  c.print_number(s.course_par);
  // Par and holes are kept in step here: the holes are worked out from the new par, with the
  // present number handed in as well. The lowest net scores choose their bands by the holes, so a
  // new par can change which players that screen lists.
  s.holes = league::holes_for_par(s.course_par, s.holes);
  return done_over_screen(c);
}

}  // namespace fairwick::setup
