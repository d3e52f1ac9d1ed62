#include "league/csv_export.hpp"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "league/handicap.hpp"
#include "league/unicode_text.hpp"
#include "league/weekly_rules.hpp"
#include "text/numbers.hpp"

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

// A stored number as the number it means, in the file's own form ("12", "3.5", "-2").
std::string value_of(const StoredNumber& number) { return text::stored_number_text(number.single()); }

// A score slot: empty where the handicap rule finds no score.
std::string score_cell(const std::string& text) {
  const float value = text::to_single(text::text_value(text));
  return value == 0 ? std::string() : text::stored_number_text(value);
}

// The stored handicap to two decimals, as the listing means it; an empty text stays empty.
std::string handicap_cell(const StoredNumber& handicap) {
  if (trimmed(handicap.text()).empty()) return {};
  char cell[64];
  std::snprintf(cell, sizeof cell, "%.2f", static_cast<double>(handicap.single()));
  return cell;
}

// Whether a spreadsheet reads the whole cell as a plain number: a sign, digits with at most one
// point, an exponent.
bool is_number(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// The teams the league has, all twelve slots when its count is not a number of teams.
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

std::string spreadsheet_text(std::string_view text) {
  if (text.empty() || is_number(text)) return std::string(text);
  if (std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return std::string(text);
  return "'" + std::string(text);
}

std::string players_csv(const League& league) {
  std::string out;
  std::vector<std::string> fields = {"No", "Name", "Team"};
  for (int k = 1; k <= score_slots; ++k) fields.push_back("Score " + std::to_string(k));
  for (const char* name : {"Handicap", "Playing handicap", "Points"}) fields.emplace_back(name);
  row(out, fields);
  const PlayerRoster& r = league.roster;
  for (int p = 1; p <= league.players(); ++p) {
    fields = {std::to_string(p), spreadsheet_text(utf8_text(r.player_name[p])),
              spreadsheet_text(utf8_text(r.team_no[p]))};
    for (int k = 1; k <= score_slots; ++k) fields.push_back(score_cell(r.score[p][k]));
    fields.push_back(handicap_cell(r.handicap[p]));
    fields.push_back(trimmed(text::number_text(printed_handicap(league, p))));
    fields.push_back(value_of(r.total_points[p]));
    row(out, fields);
  }
  return out;
}

std::string teams_csv(const League& league) {
  std::string out;
  row(out, {"Team", "Team points"});
  for (int t = 1; t <= listed_teams(league.settings.team_count); ++t) {
    row(out, {std::to_string(t), value_of(league.teams.team_points[t])});
  }
  return out;
}

std::string teams_file_beside(const std::string& players_file) {
  const std::filesystem::path path(players_file);
  std::filesystem::path beside = path;
  beside.replace_filename(path.stem().string() + "-teams" + path.extension().string());
  return beside.string();
}

}  // namespace fairwick::league
