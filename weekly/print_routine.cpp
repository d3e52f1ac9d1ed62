// The sheet run's dialogue: the checklist, the match date, the pairs of each week (each pair
// printed at once), the closing question and the roll-over to next week.
#include <cmath>
#include <string>
#include <string_view>

#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "league/weekly_rules.hpp"
#include "text/numbers.hpp"
#include "weekly/sheet.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {

namespace {

// Indexed by pair number, counted from 1; the empty entry fills index 0, and 6 is the highest pair
// with a title.
constexpr const char* pair_titles[] = {"",
                                       "FIRST PAIR OF TEAMS",
                                       "SECOND PAIR OF TEAMS",
                                       "THIRD PAIR OF TEAMS",
                                       "FOURTH PAIR OF TEAMS",
                                       "FIFTH PAIR OF TEAMS",
                                       "SIXTH PAIR OF TEAMS"};

void pair_screen(console::Console& c, int pair) {
  c.clear_screen();
  c.locate(2, 30);
  c.print_text(pair_titles[pair]);
  app::rule_of_stars(c, 20, 40);
}

// A team of the league: a whole number from 1 to the number of teams; others are asked again.
int ask_team(App& app, std::string_view prompt) {
  // Without a whole team count the limit is 0 and no answer could end the loop, so the count has
  // to be usable before anyone gets here; print_routine tests it first.
  const int teams = league::whole_team_count(app.league.settings.team_count).value_or(0);
  for (;;) {
    const float t = app.console.input_number(prompt);
    // The floor test comes before the cast, so 2.5 is asked again instead of turning into team 2.
    if (t == std::floor(t) && t >= 1 && t <= static_cast<float>(teams)) return static_cast<int>(t);
  }
}

// Leaves the pair in the session's sheet: the two team numbers, and copies of both line-ups from
// which print_pair_block takes its member rows. Only places 1 to n are overwritten.
void ask_pair(App& app) {
  auto& c = app.console;
  auto& sheet = app.session.sheet;
  sheet.pair_first_team = ask_team(app, "                           FIRST TEAM OF PAIR ");
  c.print_line();
  c.tab_to(37);
  c.print_text("VS.");
  c.print_line();
  sheet.pair_second_team = ask_team(app, "                          SECOND TEAM OF PAIR ");
  const int a = sheet.pair_first_team;
  const int b = sheet.pair_second_team;
  const int n = league::members_per_team(app.league.settings);
  for (int r = 1; r <= n; ++r) {
    sheet.pair_first_lineup[r] = sheet.team_lineup[a][r];
    sheet.pair_second_lineup[r] = sheet.team_lineup[b][r];
  }
}

// "FAIRWICK weekly sheet JUNE 6", "FAIRWICK next week JUNE 13".
std::string sheet_title(bool next_week, std::string_view match_date) {
  std::string title = next_week ? "FAIRWICK next week" : "FAIRWICK weekly sheet";
  const auto first = match_date.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    title += ' ';
    // Cuts the blanks off both ends: in "  JUNE 6 " the first letter is at 2 and the last
    // character at 7, so 7 - 2 + 1 = 6 characters are kept. A blank date adds nothing, not even
    // the separating blank.
    title += match_date.substr(first, match_date.find_last_not_of(' ') - first + 1);
  }
  return title;
}

}  // namespace

// Asks, but changes nothing in the sheet: sheet_pass stays as the last run left it, and pair_entry
// decides from it which week to print.
Step print_routine(App& app) {
  auto& c = app.console;
  if (!team_count_usable(app)) return Step::main_menu;
  c.clear_screen();
  c.banner(2, 30, " PRINT ROUTINE ");
  app::rule_of_stars(c, 30, 15);
  c.print_line();
  c.set_colours(console::blink_banner_colours);
  c.locate(3, 10);
  c.print_text(
      "                  WARNING WARNING WARNING WARNING WARNING                                    "
      "BE SURE TO TURN ON THE PRINTER AND CHECK THE PAPER                 ");
  c.set_colours(console::normal_colours);
  c.print_line();
  c.tab_to(12);
  c.print_text("HAVE YOU ENTERED ALL PLAYER SCORES AND POINTS FOR THIS WEEK ?");
  c.print_line();
  c.tab_to(20);
  c.print_text("HAVE YOU ENTERED THE AUXILIARY INPUTS ?");
  c.print_line();
  c.tab_to(14);
  c.print_text("HAVE YOU  VIEWED  THE TEAMS AND  UPDATED  THE TEAM POINTS ?");
  // Both banners are laid over the question just printed. It starts in column 14, which puts
  // VIEWED at 24 and UPDATED at 47; each banner starts one column earlier because of its leading
  // blank. Row 11 is fixed, so adding or dropping a line above means changing it here too.
  c.banner(11, 23, " VIEWED ", console::blink_banner_colours);
  c.banner(11, 46, " UPDATED ", console::blink_banner_colours);
  c.print_line();
  c.tab_to(38);
  c.print_text("Y/N");
  return app::is_yes(c.wait_key()) ? Step::pair_entry : Step::main_menu;
}

Step pair_entry(App& app) {
  auto& c = app.console;
  auto& sheet = app.session.sheet;
  const League& lg = app.league;
  sheet.match_date = c.input_text("                               ENTER MATCH DATE:");
  c.print_line();
  c.tab_to(36);
  c.print_text("PRESS <S>");
  c.print_line();
  c.tab_to(24);
  c.print_text("WHEN READY TO SET TEAM PAIRINGS ");
  app::wait_menu_key(c, "S");
  sheet.week_pair_count = 0;
  c.clear_screen();
  // Only next week's first pair is resumed. Any other pass, including one left in the middle of a
  // week or finished, goes back to this week's first pair, in step with the pair count just set to
  // 0.
  if (sheet.sheet_pass == league::SheetPass::next_week_first_pair) {
    c.locate(1, 35);
    c.print_text("NEXT WEEKS");
    c.locate(2, 30);
  } else {
    sheet.sheet_pass = league::SheetPass::this_week_first_pair;
    c.locate(1, 35);
    c.print_text("THIS WEEKS");
    c.locate(3, 30);
  }
  c.print_text(pair_titles[1]);
  app::rule_of_stars(c, 20, 40);

  // Each week's part is a printout of its own: the closing question asks about this week's
  // pages, so they must be on paper before it shows.
  const bool next_week = sheet.sheet_pass == league::SheetPass::next_week_first_pair;
  app.printer.begin_printout(sheet_title(next_week, sheet.match_date));
  const int pairs = league::pairs_per_week(lg.settings.team_count);
  for (;;) {
    ask_pair(app);
    // Read before next_pass moves it on, since the heading belongs only above a week's first pair.
    const league::SheetPass pass = sheet.sheet_pass;
    if (pass == league::SheetPass::this_week_first_pair || pass == league::SheetPass::next_week_first_pair) {
      print_week_heading(app.printer, lg, sheet);
    }
    print_pair_block(app.printer, lg, sheet);
    // Sees the count without the pair just printed, 0 for the first one; raising the count earlier
    // would change which pairs the page break rule is asked about.
    pair_page_break(app.printer, lg, sheet);
    const int k = ++sheet.week_pair_count;
    // With five pairs, k = 2, 3 and 4 open the screens for pairs 3, 4 and 5 and leave the pass
    // alone. The first pair (k = 1) and the last (k = 5) go on to next_pass instead.
    if (k >= 2 && k < pairs) {
      pair_screen(c, k + 1);
      continue;
    }
    const league::SheetPass next = league::next_pass(sheet.sheet_pass);
    switch (next) {
      case league::SheetPass::next_week_first_pair:
        // Only a summary on paper moves the run on to next week: cut short, the next run prints
        // this week again. Only a roll-over cut short resumes at next week's pairs.
        end_of_pairs_page_break(app.printer, lg);
        print_week_summary(app.printer, lg);
        app.printer.end_printout();
        sheet.sheet_pass = next;
        return Step::closing_question;
      case league::SheetPass::finished:
        // Set before the lists are printed, unlike the step to next week above: if the lists are
        // cut short, the next run starts afresh with this week.
        sheet.sheet_pass = next;
        print_player_lists(app.printer, lg);
        app.printer.end_printout();
        return Step::main_menu;
      default:
        sheet.sheet_pass = next;
        pair_screen(c, 2);
        break;
    }
  }
}

Step closing_question(App& app) {
  auto& c = app.console;
  c.clear_screen();
  const struct {
    int row, col;
    const char* text;
  } lines[] = {{1, 25, "ARE YOU SATISFIED WITH THIS WEEKS"},
               {3, 35, "PRINTOUT?"},
               {5, 25, "HAVE YOU CHANGED THE PRINTER PAPER?"},
               {7, 36, "**Y/N**"},
               {9, 14, "<Y> YES WILL UPDATE HANDICAPS FOR NEXT WEEKS PRINTOUT"},
               {11, 22, "<N> NO WILL RETURN FOR NEW START"}};
  for (const auto& line : lines) {
    c.locate(line.row, line.col);
    c.print_text(line.text);
  }
  if (app::is_yes(c.wait_key())) return Step::roll_over;
  // pair_entry has already moved the pass to next week by the time this question shows. A yes
  // keeps it for roll_over; without this reset, a no would still start the next run on next week's
  // pairs.
  app.session.sheet.sheet_pass = league::SheetPass::this_week_first_pair;
  app.session.sheet.week_pair_count = 0;
  return Step::main_menu;
}

// Runs between the two halves of the sheet: handicaps change only after this week's pages are
// printed and accepted, and pair_entry then prints next week's pairs with the new ones.
Step roll_over(App& app) {
  auto& c = app.console;
  auto& lg = app.league;
  c.clear_screen();
  c.banner(12, 14, " PLEASE WAIT WHILE PLAYER HANDICAPS ARE RECOMPUTED ");
  c.refresh();  // nothing waits for a key here: the message and each team show while we work
  league::update_every_handicap(lg);
  const int teams = league::whole_team_count(lg.settings.team_count).value_or(0);
  for (int t = 1; t <= teams; ++t) {
    const std::string team = std::to_string(t);
    // Stops the listing early, but the handicaps are already recomputed and the pass is not reset
    // here, so a later pair_entry can go on with next week without another roll-over.
    if (!list_team(app, team)) return Step::add_one_player;
    c.refresh();
  }
  c.clear_screen();
  return Step::pair_entry;
}

}  // namespace fairwick::weekly
