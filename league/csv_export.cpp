/*
 * Builds the CSV text in one string: a header, the players, an empty line, then the teams. Each
 * record goes through row, which quotes its fields with csv_field and ends the line. Code-page
 * texts are converted before they reach row, so quoting is decided on the UTF-8 text.
 */
#include "league/csv_export.hpp"

#include <initializer_list>
#include <vector>

#include "console/numbers.hpp"
#include "league/handicap.hpp"
#include "league/unicode_text.hpp"

namespace fairwick::league {

namespace {

void row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csv_field(fields[i]);
  }
  out += "\r\n";
}

std::string trimmed(const std::string& text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// The teams the league has, all twelve slots when its count is not a number of teams.
int team_rows(const League& league) {
  const int n = whole(console::to_single(console::text_value(league.settings.team_count)));
  return n >= 1 && n <= max_teams ? n : max_teams;
}

}  // namespace

// Inner quotes are written twice and the whole is wrapped: 5"A becomes "5""A". An empty text stays
// an empty field without quotes.
std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

std::string league_csv(const League& league) {
  std::string out;
  std::vector<std::string> fields = {"No", "Name", "Team"};
  for (int k = 1; k <= score_slots; ++k) fields.push_back("Score " + std::to_string(k));
  for (const char* name : {"Handicap", "Playing handicap", "Points"}) fields.emplace_back(name);
  row(out, fields);
  const PlayerRoster& r = league.roster;
  for (int p = 1; p <= league.players(); ++p) {
    // The fields must keep the header's order: three, then the score slots, then three more, 26
    // with 20 slots. Players and slots count from 1.
    fields = {std::to_string(p), utf8_text(r.player_name[p]), utf8_text(r.team_no[p])};
    for (int k = 1; k <= score_slots; ++k) fields.push_back(utf8_text(r.score[p][k]));
    fields.push_back(utf8_text(r.handicap[p]));
    // Spaces around the number are cut so that the cell holds the number alone.
    fields.push_back(trimmed(console::number_text(printed_handicap(league, p))));
    fields.push_back(utf8_text(r.total_points[p]));
    row(out, fields);
  }
  out += "\r\n";
  row(out, {"Team", "Team points"});
  for (int t = 1; t <= team_rows(league); ++t) {
    row(out, {std::to_string(t), utf8_text(trimmed(league.teams.team_points[t]))});
  }
  return out;
}

}  // namespace fairwick::league
