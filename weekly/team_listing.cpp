// The team listing: a team's members in handicap order, its week's total and its points to
// date, and the update of the points to date.
#include <cmath>
#include <string>

#include "app/dialogs.hpp"
#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "league/weekly_rules.hpp"
#include "text/numbers.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::weekly {

namespace {

using console::End;

// The typed text becomes a number and then an index into the team tables. Anything outside 1 to
// max_teams falls back to 0, so callers can index with the result without a further range check.
int team_index(const std::string& team) {
  const int t = league::whole(text::to_single(text::text_value(team)));
  return t < 1 || t > league::max_teams ? 0 : t;  // slot 0 is scratch
}

// The prompt's checks: answers that sort below "1" or do not start with a digit, numbers
// that are not whole or name no team table, are asked again without a word.
std::string ask_team_number(App& app) {
  auto& c = app.console;
  c.clear_screen();
  c.tab_to(28);
  c.print_text("DISPLAY TEAM AND HDCP.");
  app::rule_of_stars(c, 20, 40);
  for (;;) {
    std::string answer = c.input_text("                             ENTER TEAM NO.");
    // This compares text, not numbers: an empty answer, "0" and "05" all sort below "1" and are
    // refused, while "10" passes. It also ensures that answer[0] exists for the next test.
    if (answer < "1") continue;
    if (answer[0] < '0' || answer[0] > '9') continue;
    const double v = text::text_value(answer);
    if (v > app.league.settings.team_count.value()) {
      c.print_line();
      c.tab_to(30);
      c.print_text("TEAM NUMBER TO LARGE");
      c.print_line();
      continue;
    }
    // A value such as 2.5 differs from its floor and is asked again. The max_teams test holds even
    // if the team count in the settings is larger.
    const float value = text::to_single(v);
    if (value != std::floor(value) || value > league::max_teams) continue;
    // The text goes back as typed, because list_team looks up the members by text and team_index
    // derives the number again when needed.
    return answer;
  }
}

// Relies on list_team having just run for the same team, since that call builds the week's total
// shown here.
void show_totals(App& app, int t) {
  auto& c = app.console;
  c.print_line();
  c.tab_to(29);
  c.print_text("TOTAL PTS. THIS WEEK- ", End::stay);
  c.print_number(app.session.sheet.team_week_points[t]);
  c.tab_to(29);
  c.print_text("TEAM PTS. TO DATE- ", End::stay);
  c.print_text(app.league.teams.team_points[t].text());
  c.print_line();
}

char choice_screen(console::Console& c) {
  app::lines_at(c, 28, {"(V) VIEW OTHER TEAMS", "", "(U) UPDATE TEAM POINTS", ""});
  c.banner(23, 30, "ENTER FOR MAIN MENU");
  return app::key_letter(c.wait_key());
}

}  // namespace

bool team_count_usable(App& app) {
  if (league::whole_team_count(app.league.settings.team_count)) return true;
  auto& c = app.console;
  c.clear_screen();
  c.locate(11, 13);
  c.print_text("THE NUMBER OF TEAMS MUST BE A WHOLE NUMBER FROM 1 TO 12");
  c.tab_to(19);
  c.print_text("IT CAN BE CHANGED IN THE SET-UP UTILITIES");
  c.print_line();
  app::press_any_key(c, 34);
  return false;
}

bool list_team(App& app, const std::string& team) {
  auto& c = app.console;
  const auto& lg = app.league;
  auto& sheet = app.session.sheet;
  const int t = team_index(team);
  c.clear_screen();
  // The member loop adds onto this slot, so without the reset a second listing of the same team
  // would double its total. A team short of players leaves it at 0.
  sheet.team_week_points[t] = 0;
  c.banner(2, 35, " TEAM ");
  c.locate(2, 42);
  c.print_text(team);
  app::rule_of_stars(c, 33, 11);
  c.tab_to(20);
  c.print_text("HDCP", End::stay);
  c.tab_to(31);
  c.print_text("NAME", End::stay);
  c.tab_to(45);
  c.print_text("POINTS", End::stay);
  c.tab_to(54);
  c.print_text("SCORE");
  c.print_line();

  const int n = league::members_per_team(lg.settings);
  const std::vector<int> members = league::team_members(lg, team, n);
  if (static_cast<int>(members.size()) < n) {
    c.tab_to(20);
    c.print_text("TEAM ", End::stay);
    c.print_text(team, End::stay);
    c.print_text(" HAS NOT BEEN ASSIGNED ", End::stay);
    c.print_text(lg.settings.team_size.text(), End::stay);
    c.print_text(" PLAYERS");
    c.print_line();
    // The number read is discarded; the prompt only holds the message on screen until it is
    // answered.
    c.input_number("                              PRESS ENTER");
    c.clear_screen();
    return false;
  }

  // Only the texts "1" to "12" name a line-up of the sheet.
  const bool forms_lineup = t != 0 && team == std::to_string(t);
  for (int slot = 1; slot <= n; ++slot) {
    // Slots count from 1 and the vector from 0, so slot 1 reads members[0].
    const int m = members[static_cast<std::size_t>(slot - 1)];
    sheet.team_week_points[t] += lg.roster.week_points[m];
    if (forms_lineup) sheet.team_lineup[t][slot] = m;
    c.tab_to(20);
    c.print_number(league::printed_handicap(lg, m), End::stay);
    c.tab_to(30);
    c.print_text(lg.roster.player_name[m], End::stay);
    c.tab_to(47);
    c.print_number(lg.roster.week_points[m], End::stay);
    const league::ListingMark mark = league::listing_mark(lg.weekly, m);
    // A member without a mark shows the score in slot score_slots. A marked one shows the word
    // instead, followed by the substitute slot number when that is not 0.
    if (mark.word.empty()) {
      c.tab_to(56);
      c.print_text(lg.roster.score[m][league::score_slots]);
    } else if (mark.sub_slot != 0) {
      c.tab_to(55);
      c.print_text(mark.word, End::stay);
      c.print_number(mark.sub_slot);
    } else {
      c.tab_to(55);
      c.print_text(mark.word);
    }
  }
  return true;
}

Step team_listing(App& app) {
  // Must come before the prompt, which measures answers against this team count.
  if (!team_count_usable(app)) return Step::main_menu;
  std::string team = ask_team_number(app);
  for (;;) {
    if (!list_team(app, team)) return Step::add_one_player;
    const int t = team_index(team);
    show_totals(app, t);
    switch (choice_screen(app.console)) {
      case 'V':
        team = ask_team_number(app);
        break;
      case 'U': {
        // Each press adds the week's total once more.
        auto& points = app.league.teams.team_points[t];
        // With 40 points to date and 7 this week, one press gives 47 and a second 54.
        points = league::added_team_points(points, app.session.sheet.team_week_points[t]);
        // Leaves only the switch, so the same team is listed again with its new points to date.
        // That listing rebuilds the week's total from the roster, so the next press adds the same
        // amount.
        break;
      }
      // Every key other than V and U ends the listing, not just ENTER.
      default:
        return Step::main_menu;
    }
  }
}

}  // namespace fairwick::weekly
