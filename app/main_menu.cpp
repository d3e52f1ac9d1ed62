// The main menu and its command 8, which recomputes every handicap.
#include <string>

#include "app/app.hpp"
#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"

namespace fairwick::app {

namespace {

// Refuses an empty text before key[0] is read. menu_number also reads key[0], so a key must pass
// here first.
bool menu_key_accepted(const std::string& key) {
  if (key.size() != 1) return false;
  if (key[0] >= '1' && key[0] <= '8') return true;
  const char upper = static_cast<char>(text::cp437_upper(static_cast<std::uint8_t>(key[0])));
  // "E" corrects entries; the menu does not name it, so its text stays as it always was.
  return upper == 'X' || upper == 'P' || upper == 'S' || upper == 'C' || upper == 'E';
}

// Gives the letters numbers beyond the digits of the menu, so that one switch serves both: "p"
// becomes "12" and leads to the print routine, while "3" stays "3". A typed 9 is refused earlier,
// so "9" here stands for X alone.
std::string menu_number(const std::string& key) {
  switch (text::cp437_upper(static_cast<std::uint8_t>(key[0]))) {
    case 'X':
      return "9";
    case 'C':
      return "10";
    case 'P':
      return "12";
    case 'S':
      return "11";
    case 'E':
      return "13";
    default:
      return key;
  }
}

// The banners sit on fixed rows 2, 7, 16 and 23, while the text between them follows the cursor. A
// line added to a list moves the rest of its group towards the next banner.
void draw_main_menu(console::Console& c) {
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
  lines_at(c, 26,
           {"1) START A NEW LEAGUE AND PLAYER LIST", "2) SEARCH FOR A PLAYER", "3) CHECK PLAYER LISTING",
            "4) ADD A NEW PLAYER TO LIST", "5) ADD NEW SCORE TO PLAYER", "6) AUXILIARY INPUTS",
            "7) CHECK TEAM LISTING"});
  c.banner(16, 26, "8) UPDATE ALL HANDICAPS");
  lines_at(
      c, 26,
      {"C) CHECK LOWEST NET SCORES", "P) PRINTING ROUTINES", "S) SET-UP UTILITIES", "X) EXIT ROUTINE", ""});
  c.banner(23, 30, " ENTER YOUR CHOICE ");
}

}  // namespace

Step main_menu(App& app) {
  auto& c = app.console;
  auto& ses = app.session;
  draw_main_menu(c);
  std::string key;
  // A key that is not accepted is dropped without a message, and the menu stays as drawn.
  do {
    key = c.wait_key();
  } while (!menu_key_accepted(key));
  ses.menu_key = menu_number(key);
  ses.menu_choice = choice_number(ses.menu_key);
  c.clear_screen();
  // The cases match the texts that menu_number returns. A new choice needs its key in
  // menu_key_accepted, its number in menu_number if it is a letter, and its case here.
  switch (ses.menu_choice) {
    case 1:
      return Step::new_league;
    case 2:
      return Step::search_player;
    case 3:
      return Step::player_listing;
    case 4:
      return Step::add_player;
    case 5:
      return Step::search_for_score;
    case 6:
      return Step::auxiliary_inputs;
    case 7:
      return Step::team_listing;
    case 8:
      return Step::update_all_handicaps;
    case 9:
      return Step::exit_routine;
    case 10:
      return Step::lowest_net_scores;
    case 11:
      return Step::setup_utilities;
    case 12:
      return Step::print_routine;
    case 13:
      return Step::correct_entries;
    default:
      return Step::main_menu;
  }
}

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
  app.session.menu_key = c.wait_key();
  // Any key but Y or y, a special key included, goes back with the handicaps unchanged.
  if (!is_yes(app.session.menu_key)) return Step::main_menu;

  c.clear_screen();
  c.banner(12, 14, " PLEASE WAIT WHILE PLAYER HANDICAPS ARE RECOMPUTED ");
  // The waiting banner is drawn first because this call returns only when the work is done. It
  // changes the league in memory; this function does not write the league file.
  league::update_every_handicap(app.league);
  c.clear_screen();
  c.locate(11, 35);
  c.print_text("UPDATE COMPLETE");
  c.print_line();
  press_any_key(c, 35);
  return Step::main_menu;
}

}  // namespace fairwick::app
