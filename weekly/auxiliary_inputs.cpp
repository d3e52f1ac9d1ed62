// The week's auxiliary entries: substitutes and whom they replaced, players who did not play
// or had no substitute, the low-gross and the low-net players.
#include <string>

#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "roster/roster.hpp"
#include "text/numbers.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {

namespace {

using console::End;
using league::Slots;
using List = Slots<int, league::weekly_slots>;

// Reads a name and finds its player; an empty answer names nobody (0) and only ends the line.
int ask_player(App& app, std::string_view prompt, bool keep_row = false) {
  const std::string name = app.console.input_text(prompt, keep_row);
  if (name.empty()) {
    app.console.print_line();
    return 0;
  }
  return roster::find_player(app, name);
}

// "   HDCP  12     SMITH JOHN    SCORE  " and then what the list shows behind it.
void handicap_and_name(App& app, int p) {
  auto& c = app.console;
  c.print_text("   HDCP ", End::stay);
  c.print_number(league::printed_handicap(app.league, p), End::stay);
  c.print_text("    ", End::stay);
  c.print_text(app.league.roster.player_name[p], End::stay);
  c.print_text("    SCORE  ", End::stay);
}

void clear(List& list) { list.fill(0); }

void substitutes(App& app) {
  auto& c = app.console;
  auto& w = app.league.weekly;
  auto& r = app.league.roster;
  clear(w.sub_player);
  clear(w.sub_for);
  for (int s = 1; s <= league::weekly_slots; ++s) {
    c.print_line();
    c.print_text("  ENTER THE NAME OF SUBSTITUTE #", End::stay);
    c.print_number(s);
    const int sub = ask_player(app, "", true);
    w.sub_player[s] = sub;
    if (sub == 0) return;
    handicap_and_name(app, sub);
    c.print_text(r.score[sub][league::score_slots]);
    c.print_line();
    // Someone must be named here: nobody else may receive the substitute's points.
    int regular = 0;
    try {
      while (regular == 0) {
        const std::string name = c.input_text("  SUBSTITUTING FOR WHO? ");
        if (!name.empty()) regular = roster::find_player(app, name);
      }
    } catch (const app::Leave&) {
      // The entry is abandoned: a substitute replacing nobody would stand alone on the sheet.
      w.sub_player[s] = 0;
      throw;
    }
    w.sub_for[s] = regular;
    c.print_text("", End::zone);
    c.print_text(r.player_name[regular]);
    r.week_points[regular] = r.week_points[sub];
  }
}

// Did not play, and no substitute available: the name and the list's words on one line.
void absences(App& app, List& list, std::string_view prompt, std::string_view words) {
  auto& c = app.console;
  clear(list);
  c.print_line();
  for (int s = 1; s <= league::weekly_slots; ++s) {
    const int p = ask_player(app, prompt);
    list[s] = p;
    if (p == 0) return;
    c.print_text("  ", End::stay);
    c.print_text(app.league.roster.player_name[p], End::stay);
    c.print_text(words);
  }
}

void low_gross(App& app) {
  auto& c = app.console;
  auto& list = app.league.weekly.low_gross;
  clear(list);
  c.print_line();
  for (int s = 1; s <= 3; ++s) {
    const int p = ask_player(app, "  ENTER THE NAME OF THE LOW GROSS PLAYER ");
    list[s] = p;
    if (p == 0) return;
    handicap_and_name(app, p);
    c.print_text(app.league.roster.score[p][league::score_slots]);
  }
}

// True when all four were entered.
bool low_net(App& app) {
  auto& c = app.console;
  auto& list = app.league.weekly.low_net;
  clear(list);
  c.print_line();
  for (int s = 1; s <= 4; ++s) {
    const int p = ask_player(app, "  ENTER THE NAME OF THE LOW NET PLAYER ");
    list[s] = p;
    if (p == 0) return false;
    handicap_and_name(app, p);
    c.print_double(league::shown_net_score(app.league, p));
  }
  return true;
}

}  // namespace

Step auxiliary_inputs(App& app) {
  auto& c = app.console;
  auto& w = app.league.weekly;
  c.locate(1, 12);
  c.print_text("TO END ENTRIES IN THE FOLLOWING FOUR CATAGORIES");
  c.banner(4, 30, " PRESS ENTER ");
  c.print_line();
  substitutes(app);
  absences(app, w.did_not_play, "  ENTER PLAYER  THAT DID NOT PLAY", "DID NOT PLAY");
  absences(app, w.no_sub_available, "  ENTER PLAYER FOR WHICH NO SUB WAS AVAILABLE", "NO SUB AVAILABLE");
  low_gross(app);
  return low_net(app) ? Step::print_routine : Step::main_menu;
}

}  // namespace fairwick::weekly
