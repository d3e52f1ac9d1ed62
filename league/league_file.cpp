/*
 * Converts between the league in memory and the text of its file. load_league gets the bytes from
 * the store and parse_league hands them to ItemReader, a cursor that yields one item per call;
 * save_league stores what format_league builds. Items carry no names, so position alone tells them
 * apart: parse_league and format_league must keep the same order. A file that ends early is
 * reported through LoadReport, while a missing one throws.
 */
#include "league/league_file.hpp"

#include <cmath>

#include "console/failure.hpp"
#include "console/numbers.hpp"

namespace fairwick::league {

namespace {

using console::number_text;
using console::text_value;
using console::to_single;

// The first such byte ends the file for the reader, even when more bytes follow it.
constexpr char end_of_file_mark = '\x1a';

// Thrown by ItemReader when an item is wanted and none is left; parse_league catches it, so the
// reading code needs no check after each item.
struct PastEnd {};

// The file as one run of items: commas and line ends both end an item.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ >= bytes_.size() || bytes_[pos_] == end_of_file_mark; }

  // Two separators in a row give an empty text, so a blank score still takes up its place. Blanks
  // around an unquoted item are dropped; between quotes, blanks, commas and line ends are kept.
  std::string text() {
    if (at_end()) throw PastEnd{};
    while (!at_end() && bytes_[pos_] == ' ') ++pos_;
    std::string item;
    if (!at_end() && bytes_[pos_] == '"') {
      ++pos_;
      while (!at_end() && bytes_[pos_] != '"') item += bytes_[pos_++];
      if (!at_end()) ++pos_;
      // Anything after the closing quote is dropped: "AB"x, gives AB.
      skip_to_separator();
      return item;
    }
    while (!at_end() && !is_separator(bytes_[pos_])) item += bytes_[pos_++];
    while (!item.empty() && item.back() == ' ') item.pop_back();
    consume_separator();
    return item;
  }

  // Unlike text(), this skips line ends before the item, so a number may stand on a later line. A
  // blank also ends it: "36 ," gives 36 and moves past the comma.
  float number() {
    while (!at_end() && is_space(bytes_[pos_])) ++pos_;
    if (at_end()) throw PastEnd{};
    std::string token;
    while (!at_end() && !is_separator(bytes_[pos_]) && bytes_[pos_] != ' ' && bytes_[pos_] != '\t') {
      token += bytes_[pos_++];
    }
    skip_to_separator();
    return to_single(text_value(token));
  }

 private:
  static bool is_separator(char c) { return c == ',' || c == '\r' || c == '\n'; }
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void consume_separator() {
    if (at_end()) return;
    const char c = bytes_[pos_++];
    // CR LF counts as one separator; taken as two it would add an empty item at each line end and
    // shift all the fields after it.
    if (c == '\r' && !at_end() && bytes_[pos_] == '\n') ++pos_;
  }

  // Whatever stands between the end of an item and its separator is not part of any item.
  void skip_to_separator() {
    while (!at_end() && !is_separator(bytes_[pos_])) ++pos_;
    consume_separator();
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// A text that would not read back as one field is written in double quotes.
std::string field(const std::string& text) {
  if (text.find_first_of(",\r\n") != std::string::npos || (!text.empty() && text[0] == '"')) {
    return '"' + text + '"';
  }
  return text;
}

// The blank after the number is harmless on reading, because number() stops at it and skips on to
// the separator.
std::string number_field(float value) { return number_text(value) + " "; }

}  // namespace

// Fills `league` as it goes. When the file ends early, the settings read so far stay assigned, and
// roster slots after the last complete player keep what they held.
LoadReport parse_league(std::string_view bytes, League& league) {
  LoadReport report;
  ItemReader in(bytes);
  LeagueSettings& s = league.settings;
  PlayerRoster& r = league.roster;
  int announced = 0;
  try {
    const double count = text_value(in.text());
    // Keeps the loop below inside the table: 250 gives 100, 7.9 gives 7, and 0.5 or a negative
    // count gives 0.
    announced = count >= max_players ? max_players : count < 1 ? 0 : static_cast<int>(std::floor(count));
    s.team_size = in.text();
    s.league_name = in.text();
    s.league_day = in.text();
    for (int t = 1; t <= max_teams; ++t) league.teams.team_points[t] = in.text();
    s.team_count = in.text();
    s.holes = in.number();
    s.sub_coordinator = in.text();
    s.handicapper = in.text();
    s.president = in.text();
    s.course_par = in.number();
    s.handicap_method = in.number();
    for (float& n : league.reserved_fields.numbers) n = in.number();
    league.reserved_fields.text = in.text();

    for (int p = 1; p <= announced; ++p) {
      std::string name = in.text();
      Slots<std::string, score_slots> scores;
      // Slots 1 to 11 and 12 to 20 stand on separate lines in the file, but the reader treats a
      // line end like a comma, so the split makes no difference here.
      for (int k = 1; k <= 11; ++k) scores[k] = in.text();
      for (int k = 12; k <= score_slots; ++k) scores[k] = in.text();
      std::string handicap = in.text();
      std::string team = in.text();
      std::string points = in.text();
      // Only a player read completely enters the roster.
      r.player_name[p] = std::move(name);
      r.score[p] = std::move(scores);
      r.handicap[p] = std::move(handicap);
      r.team_no[p] = std::move(team);
      r.total_points[p] = std::move(points);
      report.players_read = p;
      // A file that ends right after a complete player stops the loop without PastEnd: with 30
      // announced and 28 present, 28 are read and the report is not marked incomplete for it.
      if (in.at_end()) break;
    }
    // Players beyond the table's hundred would be lost on the next save.
    if (count > max_players && report.players_read == max_players && !in.at_end()) report.complete = false;
  } catch (const PastEnd&) {
    report.complete = false;
  }
  r.player_count = static_cast<float>(report.players_read);
  return report;
}

std::string format_league(const League& league) {
  const LeagueSettings& s = league.settings;
  const PlayerRoster& r = league.roster;
  std::string out;
  out += number_text(static_cast<float>(league.players()));
  out += "," + field(s.team_size) + "," + field(s.league_name) + "," + field(s.league_day);
  for (int t = 1; t <= max_teams; ++t) out += "," + field(league.teams.team_points[t]);
  out += "," + field(s.team_count) + "," + number_field(s.holes) + "\r\n";

  out += field(s.sub_coordinator) + "," + field(s.handicapper) + "," + field(s.president) + ",";
  out += number_field(s.course_par) + "," + number_field(s.handicap_method) + ",";
  for (float n : league.reserved_fields.numbers) out += number_field(n) + ",";
  out += field(league.reserved_fields.text) + "\r\n";

  for (int p = 1; p <= league.players(); ++p) {
    out += field(r.player_name[p]);
    for (int k = 1; k <= 11; ++k) out += "," + field(r.score[p][k]);
    out += "\r\n";
    // Each score here brings its own comma after it, since the line starts with a score and the
    // handicap follows the last one.
    for (int k = 12; k <= score_slots; ++k) out += field(r.score[p][k]) + ",";
    out += field(r.handicap[p]) + "," + field(r.team_no[p]) + "," + field(r.total_points[p]) + "\r\n";
  }
  return out;
}

LoadReport load_league(League& league, FileStore& store) {
  const FileRead file = store.read(league_file_name);
  if (!file.exists) throw LeagueFileMissing{};
  LoadReport report = parse_league(file.bytes, league);
  // A read that broke off may have stopped exactly between two players, which parse_league cannot
  // notice, so the store's verdict is added here.
  if (!file.complete) report.complete = false;
  return report;
}

void save_league(const League& league, FileStore& store, bool keep_backup) {
  if (keep_backup) {
    store.replace_keeping_old(league_file_name, format_league(league));
  } else {
    // The whole text is built before the store is called, so the file is not touched while
    // formatting is under way.
    store.replace(league_file_name, format_league(league));
  }
}

}  // namespace fairwick::league
