// The correction screen: a player's score slots, points and team, or a team's points to date,
// put right one field at a time after a typing mistake.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.hpp"
#include "league/correction_rules.hpp"
#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "roster/roster.hpp"
#include "text/cp437.hpp"

namespace fairwick::roster {

namespace {

using console::End;
using league::Entry;
using league::EntryKind;

constexpr int message_row = 19;
constexpr int newest_score = league::score_slots - 1;  // its field's place in the player's list

// A field on the screen: the entry it corrects, where it stands and how wide it is, and the
// fields that the up and down keys lead to (places in the screen's list).
struct Field {
  Entry entry;
  int row = 0;
  int col = 0;
  int width = 0;
  int up = 0;
  int down = 0;
};

enum class Move { none, next, previous, up, down };

Move move_of(console::Key key) {
  namespace k = console::key;
  if (key == k::tab || key == k::right) return Move::next;
  if (key == k::left) return Move::previous;
  if (key == k::up) return Move::up;
  if (key == k::down) return Move::down;
  return Move::none;
}

int moved(const std::vector<Field>& fields, int at, Move move) {
  const int n = static_cast<int>(fields.size());
  switch (move) {
    case Move::next:
      return (at + 1) % n;
    case Move::previous:
      return (at + n - 1) % n;
    case Move::up:
      return fields[static_cast<std::size_t>(at)].up;
    case Move::down:
      return fields[static_cast<std::size_t>(at)].down;
    case Move::none:
      break;
  }
  return at;
}

bool is_typed_character(console::Key key) {
  if (key.is_special()) return false;
  const auto ch = static_cast<std::uint8_t>(key.character());
  return ch >= 0x20 && ch != 0x7f;
}

// Blanks written over a whole row, leaving the cursor where no line end can scroll.
void blank_row(console::Console& c, int row) {
  c.locate(row, 1);
  c.print_text(std::string(console::screen_cols, ' '), End::stay);
}

void title(console::Console& c) {
  c.clear_screen();
  c.banner(1, 31, " CORRECT AN ENTRY ");
  app::rule_of_stars(c, 21, 40);
}

// A message of the screen, centred on its row in banner colours; an empty one clears the row.
void show_message(console::Console& c, int row, const std::string& text) {
  blank_row(c, row);
  if (text.empty()) return;
  const std::string shown = " " + text + " ";
  c.banner(row, (console::screen_cols - static_cast<int>(shown.size())) / 2 + 1, shown);
}

// The value of a field, cut to its width; the field the cursor is on stands out.
void draw_field(console::Console& c, const Field& f, const std::string& text, bool current) {
  std::string shown = text.substr(0, static_cast<std::size_t>(f.width));
  shown.resize(static_cast<std::size_t>(f.width), ' ');
  c.set_colours(current ? console::banner_colours : console::normal_colours);
  c.locate(f.row, f.col);
  c.print_text(shown, End::stay);
  c.set_colours(console::normal_colours);
}

void draw_fields(App& app, const std::vector<Field>& fields) {
  for (const Field& f : fields) draw_field(app.console, f, league::entry_text(app.league, f.entry), false);
}

void draw_keys(console::Console& c, bool several_fields) {
  if (several_fields) {
    c.locate(21, 3);
    c.print_text("ARROW KEYS OR TAB: ANOTHER FIELD     TYPE A NEW VALUE, ENTER KEEPS IT");
  }
  c.locate(22, 3);
  c.print_text("ESC: THE FIELD AS IT WAS             Q, OR ESC WITH NOTHING TYPED: MAIN MENU");
}

// The handicap recomputed after a score, as the add-score screen's "U" names it.
void show_new_rating(App& app, int p) {
  auto& c = app.console;
  blank_row(c, message_row);
  c.set_colours(console::banner_colours);
  c.locate(message_row, 30);
  c.print_text(" PLAYERS NEW RATING ", End::stay);
  c.set_colours(console::normal_colours);
  c.print_text(" ", End::stay);
  c.print_number(league::printed_handicap(app.league, p), End::stay);
}

// Corrects the fields, starting at `at`, until "Q" or Esc with nothing typed. Typing replaces
// the field's value; Enter, or a key that moves on, checks it and keeps it; Esc drops it.
// `redraw` draws the whole screen again once a score has changed the handicap.
Step correct_fields(App& app, const std::vector<Field>& fields, int at, const std::function<void()>& redraw) {
  auto& c = app.console;
  std::optional<std::string> typed;
  for (;;) {
    const Field& f = fields[static_cast<std::size_t>(at)];
    draw_field(c, f, typed ? *typed : league::entry_text(app.league, f.entry), true);
    c.locate(f.row, f.col + (typed ? static_cast<int>(typed->size()) : 0));
    const console::Key key = c.wait_key();
    const Move move = move_of(key);

    if (!typed) {
      if (key == console::key::escape || app::key_letter(key) == 'Q') return Step::main_menu;
      if (is_typed_character(key)) {
        typed = std::string(1, key.character());
        show_message(c, message_row, "");
        continue;
      }
    } else if (key == console::key::escape) {
      typed.reset();
      show_message(c, message_row, "");
      continue;
    } else if (key == console::key::backspace) {
      if (!typed->empty()) typed->pop_back();
      continue;
    } else if (key == console::key::enter || move != Move::none) {
      // Nothing left of what was typed keeps the value as it was.
      if (!typed->empty()) {
        const league::Correction done = league::correct_entry(app.league, f.entry, *typed);
        if (!done.accepted) {
          show_message(c, message_row, done.refusal);
          continue;
        }
        if (done.handicap_recomputed) {
          redraw();
          show_new_rating(app, f.entry.owner);
        } else {
          show_message(c, message_row, "");
        }
      }
      typed.reset();
    } else {
      if (is_typed_character(key) && typed->size() < static_cast<std::size_t>(f.width))
        *typed += key.character();
      continue;
    }

    if (move != Move::none) {
      draw_field(c, f, league::entry_text(app.league, f.entry), false);
      at = moved(fields, at, move);
    }
  }
}

std::vector<Field> player_fields(int p) {
  std::vector<Field> fields;
  for (int k = 1; k <= league::score_slots; ++k) {
    const int i = k - 1;
    const bool older_half = k <= 10;
    fields.push_back({{EntryKind::score, p, k},
                      older_half ? 11 : 13,
                      12 + 7 * (i % 10),
                      5,
                      older_half ? i : i - 10,
                      older_half ? i + 10 : 20});
  }
  fields.push_back({{EntryKind::points_to_date, p, 0}, 15, 21, 14, 10, 21});
  fields.push_back({{EntryKind::week_points, p, 0}, 16, 21, 14, 20, 22});
  fields.push_back({{EntryKind::team, p, 0}, 17, 21, 5, 21, 22});
  return fields;
}

void draw_player_screen(App& app, int p, const std::vector<Field>& fields) {
  auto& c = app.console;
  title(c);
  show_roster_heading(c);
  show_player_line(c, app.league, p);
  // Fixed rows from here: a player line longer than its rows is written over, not followed.
  for (int row = 8; row <= console::scroll_rows; ++row) blank_row(c, row);
  c.locate(8, 21);
  c.print_text("SCORES, OLDEST FIRST: #20 IS THE NEWEST");
  for (int half = 0; half < 2; ++half) {
    c.locate(10 + 2 * half, 3);
    c.print_text("SCORE #", End::stay);
    for (int i = 0; i < 10; ++i) {
      c.tab_to(12 + 7 * i);
      c.print_text(std::to_string(half * 10 + i + 1), End::stay);
    }
  }
  c.locate(15, 3);
  c.print_text("POINTS TO DATE");
  c.locate(16, 3);
  c.print_text("POINTS THIS WEEK");
  c.locate(17, 3);
  c.print_text("TEAM NO. OR S");
  draw_keys(c, true);
  draw_fields(app, fields);
}

Step correct_player(App& app, int p) {
  const std::vector<Field> fields = player_fields(p);
  const auto redraw = [&] { draw_player_screen(app, p, fields); };
  redraw();
  return correct_fields(app, fields, newest_score, redraw);
}

Step correct_team(App& app, int t) {
  auto& c = app.console;
  const std::vector<Field> fields = {{{EntryKind::team_points, t, 0}, 7, 41, 14, 0, 0}};
  const auto redraw = [&] {
    title(c);
    c.banner(4, 35, " TEAM ");
    c.locate(4, 42);
    c.print_text(std::to_string(t));
    app::rule_of_stars(c, 33, 11);
    c.locate(7, 21);
    c.print_text("TEAM PTS. TO DATE-");
    draw_keys(c, false);
    draw_fields(app, fields);
  };
  redraw();
  return correct_fields(app, fields, 0, redraw);
}

// Who is to be corrected: a player or a team; neither when "Q" leaves.
struct Target {
  int player = 0;
  int team = 0;
};

// The question's screen: what to type on row 4, the answer on row 7, a refusal on row 9.
void draw_question(console::Console& c, std::string_view what, const std::string& refusal) {
  title(c);
  c.locate(4, 19);
  c.print_text(what);
  c.locate(5, 34);
  c.print_text("<Q> TO ESCAPE");
  show_message(c, 9, refusal);
  c.locate(7, 21);
}

std::optional<Target> ask_team(App& app) {
  auto& c = app.console;
  std::string refusal;
  for (;;) {
    draw_question(c, "TYPE THE NUMBER OF THE TEAM TO BE CORRECTED", refusal);
    const std::string answer = c.input_text("ENTER TEAM NO.");
    if (text::upper_case(answer) == "Q") return std::nullopt;
    const league::TeamChoice choice = league::league_team(app.league.settings, answer);
    if (choice.team != 0) return Target{0, choice.team};
    refusal = choice.refusal;
  }
}

// A player by the beginning of his name, as the search finds him, or "T" for a team.
std::optional<Target> ask_target(App& app) {
  auto& c = app.console;
  std::string refusal;
  for (;;) {
    draw_question(c, "TYPE THE NAME OF THE PLAYER, OR T FOR A TEAM", refusal);
    const std::string answer = c.input_text("PLAYER NAME OR T");
    const std::string upper = text::upper_case(answer);
    if (upper == "Q") return std::nullopt;
    if (upper == "T") return ask_team(app);
    if (const auto p = league::find_by_prefix(app.league, answer)) return Target{*p, 0};
    refusal = "NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM";
  }
}

}  // namespace

Step correct_entries(App& app) {
  const std::optional<Target> target = ask_target(app);
  if (!target) return Step::main_menu;
  if (target->team != 0) return correct_team(app, target->team);
  return correct_player(app, target->player);
}

}  // namespace fairwick::roster
