// A new league from scratch: the settings, the player list, one player's record, the review.
#include <string>

#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "roster/roster.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::roster {

namespace {

// The four lines, then the Y/N key; the screen is cleared whatever the answer.
bool new_list_confirmed(console::Console& c) {
  c.print_text("                  YOU HAVE INDICATED THAT YOU WISH  ");
  c.print_text("                     TO START A NEW PLAYER LIST");
  c.print_line();
  c.print_text("                         ENTER YOUR CHOICE Y/N");
  const bool yes = app::is_yes(c.wait_key());
  c.clear_screen();
  return yes;
}

std::string upper_input(console::Console& c, const char* prompt) {
  return text::upper_case(c.input_text(prompt));
}

void ask_settings(App& app) {
  auto& c = app.console;
  auto& s = app.league.settings;
  s.league_name = upper_input(c, "      ENTER LEAGUE NAME");
  s.league_day = upper_input(c, "    ENTER DAY OF LEAGUE");
  // A team count or size that the team tables cannot hold is asked again; it is kept as typed.
  s.team_count = app::input_text_until(c, "    ENTER THE NUMBER OF TEAMS", league::team_count_ok);
  s.team_size = app::input_text_until(c, "         ENTER TEAM SIZE", league::team_size_ok);
  s.holes = c.input_number("   ENTER LEAGUE SIZE 18 OR 9 HOLES? ");
  s.course_par = c.input_number("   ENTER COURSE PAR FOR LEAGUE SIZE of 18 OR 9 HOLES (72?,36?) ");
  do {
    s.handicap_method = c.input_number(" ENTER HANDICAP METHOD BEST 10 OF LAST 13 OR 20? ");
  } while (!league::handicap_method_ok(s.handicap_method));
  s.president = upper_input(c, " ENTER LEAGUE PRESIDENT AND PHONE NO.");
  s.sub_coordinator = upper_input(c, " ENTER SUBSTITUTE COORDINATOR AND PHONE NO.");
  s.handicapper = upper_input(c, " ENTER HANDICAPER AND PHONE NO.");

  // The count names the last player to be entered, so it must be one the roster can hold;
  // any other answer asks the question again.
  float count = 0;
  do {
    c.print_text("   HOW MANY PLAYERS ARE TO BE LISTED ?");
    count = c.input_number("");
  } while (count < 1 || count > league::max_players || count != static_cast<float>(league::whole(count)));
  app.league.set_players(league::whole(count));
}

void enter_players(App& app) {
  auto& c = app.console;
  const int count = app.league.players();
  c.clear_screen();
  c.print_text("PLAYER");
  c.print_text("  NO.");
  for (int p = 1; p <= count; ++p) {
    if (p > 1) c.clear_screen();
    c.tab_to(1);
    c.print_number(p);
    c.print_line();
    app.league.roster.player_name[p] = upper_input(c, "PLAYERS NAME");
    enter_player_record(app, p);
  }
}

}  // namespace

void enter_player_record(App& app, int p) {
  auto& c = app.console;
  auto& r = app.league.roster;
  if (p < 1 || p > league::max_players) return;

  c.tab_to(26);
  c.print_text("ENTER LAST TWENTY SCORES              (MIN. FOUR BEGINNING AT #17)");
  c.print_line();
  for (int k = 1; k <= league::score_slots; ++k) {
    c.print_text("SCORE # ", console::End::stay);
    c.print_number(k);
    std::string score = c.input_text("");
    if (score.empty()) score = std::string(1, '0');  // not a literal: GCC 12 warns wrongly of one here
    r.score[p][k] = score;
    if (k >= 17 && league::no_score(score)) {
      c.print_text("                  YOU MUST ENTER MIN. LAST FOUR SCORES ");
      k = 16;  // the four newest are asked again from score 17
    }
  }
  r.team_no[p] = c.input_text("     TEAM NO. OR S FOR SUB");
  r.total_points[p] = "0";
  r.week_points[p] = 0;
  league::update_handicap(app.league, p);
}

Step review_player_list(App& app) {
  auto& c = app.console;
  auto& lg = app.league;
  for (;;) {
    c.clear_screen();
    show_roster_heading(c);
    league::update_every_handicap(lg);
    for (int p = 1; p <= lg.players(); ++p) show_player_line(c, lg, p);
    c.print_line();
    c.tab_to(33);
    c.print_text("END OF FILE");
    c.print_text("   TYPE 1 TO RE-DO PLAYER LIST");
    c.print_text("        2 TO RETURN TO MENU");
    const float answer = c.input_number("");
    c.clear_screen();
    if (answer != 1 || !new_list_confirmed(c)) return Step::main_menu;
    ask_settings(app);
    enter_players(app);
  }
}

Step start_new_league(App& app) {
  app.console.clear_screen();
  if (!new_list_confirmed(app.console)) return Step::main_menu;
  ask_settings(app);
  enter_players(app);
  return review_player_list(app);
}

}  // namespace fairwick::roster
