// The printed weekly sheet, piece by piece.
#include "weekly/sheet.hpp"

#include <string>
#include <string_view>

#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "league/weekly_rules.hpp"
#include "text/numbers.hpp"

namespace fairwick::weekly {

namespace {

using console::End;

const std::string dashes80(80, '-');

// Leaves the line open, so a row is built from several calls, left to right, until print_line or a
// print without End::stay closes it.
void at(Printer& pr, int col, std::string_view text) {
  pr.tab_to(col);
  pr.print_text(text, End::stay);
}

// A value (float) or a player's or team's number (int).
template <typename Number>
void at_number(Printer& pr, int col, Number value) {
  pr.tab_to(col);
  pr.print_number(value, End::stay);
}

// A player number of a line-up or weekly slot, inside the roster's table (0 is the empty record).
int player(int p) { return p < 0 || p > league::max_players ? 0 : p; }

// Turns a number outside the team tables into index 0, so that it can be used as a subscript
// without a further check.
int team(int t) { return t < 1 || t > league::max_teams ? 0 : t; }

// The column depends on the handicap itself as well as on the half, so the value is fetched once
// and used for both the position and the print.
void handicap_at(Printer& pr, const League& lg, int p, bool right_half) {
  const float h = league::printed_handicap(lg, p);
  at_number(pr, league::handicap_column(h, right_half), h);
}

// One line of a pair block, with a member of each team side by side. Next week has no results yet,
// so its points and score columns stay empty while names and handicaps keep their places.
void member_row(Printer& pr, const League& lg, int a, int b, bool this_week) {
  handicap_at(pr, lg, a, false);
  at(pr, 9, lg.roster.player_name[a]);
  if (this_week) {
    const league::SheetRow row = league::sheet_row(lg, a);
    at_number(pr, 27, row.points);
    at(pr, 35, row.mark);
  }
  handicap_at(pr, lg, b, true);
  at(pr, 50, lg.roster.player_name[b]);
  if (this_week) {
    const league::SheetRow row = league::sheet_row(lg, b);
    at_number(pr, 67, row.points);
    at(pr, 75, row.mark);
  }
  pr.print_line();
}

// Each heading of the right half stands 39 columns after its twin on the left (3 and 42, 10 and
// 49, up to 37 and 76). list_half shifts its values by the same 39, so the two must change
// together.
void list_heading(Printer& pr) {
  for (const auto& [col, text] : {std::pair{3, "NO."},
                                  {10, "NAME"},
                                  {23, "SCORES"},
                                  {32, "HDCP"},
                                  {37, "PTS"},
                                  {42, "NO."},
                                  {49, "NAME"},
                                  {62, "SCORES"},
                                  {71, "HDCP"},
                                  {76, "PTS"}}) {
    at(pr, col, text);
  }
  pr.print_line();
}

// One half of a closing list's line: number, name, the latest scores, handicap, points to date.
void list_half(Printer& pr, const League& lg, int p, bool right_half) {
  const int shift = right_half ? 39 : 0;
  const auto& r = lg.roster;
  at_number(pr, 2 + shift, p);
  at(pr, 8 + shift, r.player_name[p]);
  // Both layouts fill columns 21 to 32, just short of the handicap at 33: four scores three
  // columns apart (21, 24, 27, 30) for nine holes, otherwise three scores four apart (21, 25, 29).
  if (lg.settings.holes == 9) {
    for (int k = 17; k <= 20; ++k) at(pr, 21 + shift + 3 * (k - 17), r.score[p][k]);
  } else {
    for (int k = 18; k <= 20; ++k) at(pr, 21 + shift + 4 * (k - 18), r.score[p][k]);
  }
  at_number(pr, 33 + shift, league::printed_handicap(lg, p));
  at(pr, 38 + shift, r.total_points[p].text());
}

// Fills lines in pairs from the players whose team number `take` accepts. An accepted player is
// held in `waiting` until a second one completes the line: 4, 9 and 12 give a line with 4 and 9,
// then 12 alone on the left. As 0 means that nobody is waiting, `order` must not contain player 0.
template <typename Take>
void two_per_line(Printer& pr, const League& lg, const std::vector<int>& order, Take take) {
  int waiting = 0;
  for (int p : order) {
    if (!take(lg.roster.team_no[p])) continue;
    if (waiting == 0) {
      waiting = p;
      continue;
    }
    list_half(pr, lg, waiting, false);
    list_half(pr, lg, p, true);
    pr.print_line();
    waiting = 0;
  }
  if (waiting != 0) {
    list_half(pr, lg, waiting, false);
    pr.print_line();
  }
}

}  // namespace

void form_feed(Printer& pr) { pr.print_control("\f"); }

void print_week_heading(Printer& pr, const League& lg, const Sheet& sheet) {
  const char* label = league::is_this_week(sheet.sheet_pass) ? "THIS WEEK" : "NEXT WEEK";
  at(pr, league::heading_column(lg.settings.league_name), lg.settings.league_name);
  pr.print_text(" GOLF LEAGUE");
  at(pr, 28, label);
  pr.print_text(" ", End::stay);
  pr.print_text(lg.settings.league_day, End::stay);
  pr.print_text(" ", End::stay);
  pr.print_text(sheet.match_date);
}

// Prints the same frame for both weeks, so the pages line up; this_week decides whether points,
// scores and the week's totals are filled in. Points to date appear in both.
void print_pair_block(Printer& pr, const League& lg, const Sheet& sheet) {
  const bool this_week = league::is_this_week(sheet.sheet_pass);
  // Only the subscripts are limited to the tables; the TEAM headings print the numbers as they
  // stand in the sheet.
  const int a = team(sheet.pair_first_team);
  const int b = team(sheet.pair_second_team);
  pr.print_text(dashes80);
  at(pr, 19, "TEAM ");
  pr.print_number(sheet.pair_first_team, End::stay);
  at(pr, 42, "vs.");
  at(pr, 61, "TEAM ");
  pr.print_number(sheet.pair_second_team);
  at(pr, 19, "-------");
  at(pr, 41, "-----");
  at(pr, 61, "-------");
  pr.print_line();
  for (const auto& [col, text] : {std::pair{3, "HDCP"},
                                  {11, "NAME"},
                                  {25, "POINTS"},
                                  {34, "SCORE"},
                                  {44, "HDCP"},
                                  {52, "NAME"},
                                  {65, "POINTS"},
                                  {74, "SCORE"}}) {
    at(pr, col, text);
  }
  pr.print_line();
  for (const auto& [col, text] : {std::pair{3, "----"},
                                  {11, "----"},
                                  {25, "------"},
                                  {34, "-----"},
                                  {44, "----"},
                                  {52, "----"},
                                  {65, "------"},
                                  {74, "-----"}}) {
    at(pr, col, text);
  }
  pr.print_line();
  const int n = league::members_per_team(lg.settings);
  for (int r = 1; r <= n; ++r) {
    member_row(pr, lg, player(sheet.pair_first_lineup[r]), player(sheet.pair_second_lineup[r]), this_week);
  }
  at(pr, 11, "TOTAL PTS. THIS WEEK- ");
  // For next week the caption stays without a number, leaving room to write the total in by hand.
  if (this_week) pr.print_number(sheet.team_week_points[a], End::stay);
  at(pr, 52, "TOTAL PTS. THIS WEEK- ");
  if (this_week) pr.print_number(sheet.team_week_points[b], End::stay);
  pr.print_line();
  at(pr, 11, "TEAM PTS. TO DATE- ");
  pr.print_text(lg.teams.team_points[a].text(), End::stay);
  at(pr, 52, "TEAM PTS. TO DATE- ");
  pr.print_text(lg.teams.team_points[b].text(), End::stay);
  pr.print_line();
}

void pair_page_break(Printer& pr, const League& lg, const Sheet& sheet) {
  // The decision belongs to the rule of the same name in league; this function only turns its yes
  // into a form feed.
  if (league::pair_page_break(lg.settings, sheet.week_pair_count)) form_feed(pr);
}

void end_of_pairs_page_break(Printer& pr, const League& lg) {
  if (league::end_of_pairs_page_break(lg.settings)) form_feed(pr);
}

// The three lists share rows but not meaning: row n shows the nth substitute, the nth low gross
// and the nth low net player, who need not have anything to do with each other.
void print_week_summary(Printer& pr, const League& lg) {
  const auto& w = lg.weekly;
  const auto& r = lg.roster;
  pr.print_line();
  at(pr, 32, std::string(19, '*'));
  pr.print_control("\n");
  at(pr, 13, "SUBSTITUTES");
  pr.print_control("\n");
  for (const auto& [col, text] :
       {std::pair{6, "HDCP"}, {14, "NAME"}, {24, "SCORE"}, {36, "LOW GROSS"}, {57, "LOW NET"}}) {
    at(pr, col, text);
  }
  pr.print_line();
  pr.print_text(dashes80);
  // Nine rows always; a tenth substitute gets a tenth row.
  const int rows = player(w.sub_player[10]) != 0 ? 10 : 9;
  for (int n = 1; n <= rows; ++n) {
    const int sub = player(w.sub_player[n]);
    // The entry dialogue fills at most three low gross and four low net places and clears the
    // others to 0, so the lower rows take these columns from the empty record.
    const int gross = player(w.low_gross[n]);
    const int net = player(w.low_net[n]);
    // Row 10 starts a column earlier so that its number leaves room for the handicap.
    at_number(pr, n < 10 ? 4 : 3, n);
    at_number(pr, 7, league::printed_handicap(lg, sub));
    at(pr, 12, r.player_name[sub]);
    at(pr, 26, r.score[sub][league::score_slots]);
    at(pr, 33, r.player_name[gross]);
    at(pr, 47, r.score[gross][league::score_slots]);
    at(pr, 54, r.player_name[net]);
    // The net score is printed as a double, which at_number does not do; without End::stay this
    // last value also ends the row.
    pr.tab_to(66);
    pr.print_double(league::net_score(lg, net));
  }
  at(pr, 32, "*** TEAM STANDINGS ***");
  pr.print_line();
  pr.print_line();
  const double teams = lg.settings.team_count.value();
  // The count is compared as a double, so 6.5 would list six teams, and max_teams keeps the loop
  // inside the table whatever the setting says.
  for (int t = 1; t <= league::max_teams && t <= teams; ++t) {
    at_number(pr, 38, t);
    pr.print_text(" = ", End::stay);
    pr.print_text(lg.teams.team_points[t].text());
  }
  pr.print_text(" SUBS AND WEATHER- ", End::stay);
  pr.print_text(lg.settings.sub_coordinator, End::stay);
  pr.print_text("  * HANDICAPS- ", End::stay);
  pr.print_text(lg.settings.handicapper);
  pr.print_text("               ** PRESIDENT ** ", End::stay);
  pr.print_text(lg.settings.president);
  form_feed(pr);
}

// Closes the whole run, after next week's last pair. The name order is worked out once and walked
// twice with opposite tests, so each player in it lands in exactly one of the two lists.
void print_player_lists(Printer& pr, const League& lg) {
  const std::vector<int> order = league::name_order(lg);
  // pair_entry makes this break itself before the week summary but not before these lists; without
  // it here they would follow straight after the last pair, even where the rule asks for a new
  // page.
  end_of_pairs_page_break(pr, lg);
  at(pr, 37, std::string(11, '*'));
  pr.print_line();
  at(pr, 37, "SUBSTITUTES");
  pr.print_line();
  list_heading(pr);
  two_per_line(pr, lg, order, [](const std::string& team_no) { return league::is_substitute(team_no); });
  at(pr, 34, std::string(19, '*'));
  pr.print_line();
  at(pr, 34, "REGULAR PLAYER LIST");
  pr.print_line();
  list_heading(pr);
  two_per_line(pr, lg, order, [](const std::string& team_no) { return !league::is_substitute(team_no); });
  form_feed(pr);
}

}  // namespace fairwick::weekly
