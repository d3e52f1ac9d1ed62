#include "storage/league_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/failure.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {

namespace {

using text::number_text;
using text::text_value;
using text::to_single;

constexpr char end_of_file_mark = '\x1a';

struct PastEnd {};

// The file as one run of items: commas and line ends both end an item. CR LF, LF, CR, and the
// CR CR LF and LF CR that text conversions leave behind each count as one line end. Items are
// views into the file's bytes.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(end_of_file_mark))) {}

  bool at_end() const { return pos_ >= bytes_.size(); }

  // The common item (no leading blank, no quote) is read here, inlined into the loop that
  // reads a player; the cursor is kept in a local, as a char read could alias the member.
  [[gnu::always_inline]] std::string_view text() {
    const std::size_t size = bytes_.size();
    std::size_t p = pos_;
    if (p >= size) throw PastEnd{};
    const char* const data = bytes_.data();
    if (data[p] == ' ' || data[p] == '"') return padded_or_quoted_text();
    const std::size_t start = p;
    while (p < size && !is_separator(data[p])) ++p;
    std::size_t end = p;
    while (end > start && data[end - 1] == ' ') --end;
    pos_ = p;
    consume_separator();
    return {data + start, end - start};
  }

  float number() {
    const std::size_t size = bytes_.size();
    while (pos_ < size && is_space(bytes_[pos_])) ++pos_;
    if (at_end()) throw PastEnd{};
    const std::size_t start = pos_;
    while (pos_ < size && !is_separator(bytes_[pos_]) && bytes_[pos_] != ' ' && bytes_[pos_] != '\t') ++pos_;
    const std::string_view token = bytes_.substr(start, pos_ - start);
    skip_to_separator();
    return to_single(text_value(token));
  }

  // Whether nothing but blank lines is left.
  bool rest_is_blank() const {
    return bytes_.find_first_not_of(" \t\r\n", std::min(pos_, bytes_.size())) == std::string_view::npos;
  }

 private:
  // Every separator sorts at or below the comma; most bytes of a field sort above it.
  [[gnu::noinline]] std::string_view padded_or_quoted_text() {
    const std::size_t size = bytes_.size();
    while (pos_ < size && bytes_[pos_] == ' ') ++pos_;
    if (pos_ < size && bytes_[pos_] == '"') {
      const std::size_t start = ++pos_;
      const std::size_t quote = std::min(bytes_.find('"', start), size);
      pos_ = quote < size ? quote + 1 : quote;
      skip_to_separator();
      return bytes_.substr(start, quote - start);
    }
    const std::size_t start = pos_;
    while (pos_ < size && !is_separator(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && bytes_[end - 1] == ' ') --end;
    consume_separator();
    return bytes_.substr(start, end - start);
  }

  static bool is_separator(char c) {
    return static_cast<unsigned char>(c) <= ',' && (c == ',' || c == '\r' || c == '\n');
  }
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  bool next_is(std::size_t offset, char c) const {
    return pos_ + offset < bytes_.size() && bytes_[pos_ + offset] == c;
  }

  void consume_separator() {
    if (at_end()) return;
    const char c = bytes_[pos_++];
    if (c == '\r') {
      if (next_is(0, '\n')) {
        ++pos_;
      } else if (next_is(0, '\r') && next_is(1, '\n')) {
        pos_ += 2;
      }
    } else if (c == '\n' && next_is(0, '\r')) {
      ++pos_;
    }
  }

  // Whatever stands between the end of an item and its separator is not part of any item.
  void skip_to_separator() {
    while (!at_end() && !is_separator(bytes_[pos_])) ++pos_;
    consume_separator();
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// An item into its field; clearing and appending is quicker than assigning for the short texts
// most items are.
void set_text(std::string& to, std::string_view from) {
  to.clear();
  to.append(from.data(), from.size());
}

// The file's bytes as they are formed: written through a pointer into room made ahead.
class Writer {
 public:
  explicit Writer(std::size_t expected) { grow(expected); }

  // Makes room for `n` more bytes.
  [[gnu::always_inline]] void room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) grow(n);
  }
  void put(char c) { *p_++ = c; }
  void put(std::string_view s) {
    room(s.size());
    p_ = std::copy(s.begin(), s.end(), p_);
  }
  void line_end() {
    room(2);
    *p_++ = '\r';
    *p_++ = '\n';
  }
  // A text that would not read back as one field is written in double quotes. The cursor is
  // kept in a local while writing: a char written could alias the member.
  void field(const std::string& text) {
    room(text.size() + 3);
    char* p = p_;
    bool quoted = !text.empty() && text[0] == '"';
    for (const char c : text) {
      quoted |= c == ',' || c == '\r' || c == '\n';
      *p++ = c;
    }
    if (quoted) {
      p = p_;
      *p++ = '"';
      p = std::copy(text.begin(), text.end(), p);
      *p++ = '"';
    }
    p_ = p;
  }
  void number_field(float value) {
    put(number_text(value));
    room(1);
    put(' ');
  }
  void separated_field(const std::string& text) {
    field(text);
    room(1);
    put(',');
  }
  std::string finish() {
    out_.resize(static_cast<std::size_t>(p_ - out_.data()));
    return std::move(out_);
  }

 private:
  [[gnu::noinline]] void grow(std::size_t n) {
    const std::size_t used = out_.empty() ? 0 : static_cast<std::size_t>(p_ - out_.data());
    out_.resize(std::max(out_.size() * 2, used + n));
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  std::string out_;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace

LoadReport parse_league(std::string_view bytes, League& league) {
  LoadReport report;
  ItemReader in(bytes);
  LeagueSettings& s = league.settings;
  PlayerRoster& r = league.roster;
  int announced = 0;
  try {
    const double count = text_value(in.text());
    announced = count >= max_players ? max_players : count < 1 ? 0 : static_cast<int>(std::floor(count));
    s.team_size = in.text();
    s.league_name = in.text();
    s.league_day = in.text();
    for (int t = 1; t <= max_teams; ++t) league.teams.team_points[t].assign(in.text());
    s.team_count = in.text();
    s.holes = in.number();
    s.sub_coordinator = in.text();
    s.handicapper = in.text();
    s.president = in.text();
    s.course_par = in.number();
    s.handicap_method = in.number();
    for (float& n : league.reserved_fields.numbers) n = in.number();
    league.reserved_fields.text = in.text();

    constexpr int fields_per_player = 1 + score_slots + 3;
    std::array<std::string_view, fields_per_player> f;
    for (int p = 1; p <= announced; ++p) {
      for (std::string_view& item : f) item = in.text();
      // Only a player read completely enters the roster.
      set_text(r.player_name[p], f[0]);
      for (int k = 1; k <= score_slots; ++k) set_text(r.score[p][k], f[k]);
      r.handicap[p].assign(f[score_slots + 1]);
      set_text(r.team_no[p], f[score_slots + 2]);
      r.total_points[p].assign(f[score_slots + 3]);
      report.players_read = p;
      if (in.at_end()) break;
    }
    // Players beyond the count (or the table's hundred) would be lost on the next save.
    if (!in.rest_is_blank()) report.complete = false;
    // A count the file does not fill: the players missing were cut off, not never there.
    if (static_cast<double>(report.players_read) < std::floor(count)) report.complete = false;
  } catch (const PastEnd&) {
    report.complete = false;
  }
  league.set_players(report.players_read);
  return report;
}

std::string format_league(const League& league) {
  const LeagueSettings& s = league.settings;
  const PlayerRoster& r = league.roster;
  Writer out(512 + static_cast<std::size_t>(league.players()) * 96);
  out.put(number_text(league.players()));
  for (const std::string* text : {&s.team_size.text(), &s.league_name, &s.league_day}) {
    out.room(1);
    out.put(',');
    out.field(*text);
  }
  for (int t = 1; t <= max_teams; ++t) {
    out.room(1);
    out.put(',');
    out.field(league.teams.team_points[t].text());
  }
  out.room(1);
  out.put(',');
  out.separated_field(s.team_count.text());
  out.number_field(s.holes);
  out.line_end();

  for (const std::string* text : {&s.sub_coordinator, &s.handicapper, &s.president})
    out.separated_field(*text);
  for (const float n : {s.course_par, s.handicap_method, league.reserved_fields.numbers[0],
                        league.reserved_fields.numbers[1], league.reserved_fields.numbers[2]}) {
    out.number_field(n);
    out.room(1);
    out.put(',');
  }
  out.field(league.reserved_fields.text);
  out.line_end();

  for (int p = 1; p <= league.players(); ++p) {
    out.field(r.player_name[p]);
    for (int k = 1; k <= 11; ++k) {
      out.room(1);
      out.put(',');
      out.field(r.score[p][k]);
    }
    out.line_end();
    for (int k = 12; k <= score_slots; ++k) out.separated_field(r.score[p][k]);
    out.separated_field(r.handicap[p].text());
    out.separated_field(r.team_no[p]);
    out.field(r.total_points[p].text());
    out.line_end();
  }
  return out.finish();
}

LoadReport load_league(League& league, FileStore& store) {
  FileRead file = store.read(league_file_name);
  if (!file.exists) throw LeagueFileMissing{};
  LoadReport report = parse_league(file.bytes, league);
  if (!file.complete) report.complete = false;
  report.file = std::move(file);
  return report;
}

void save_league(const League& league, FileStore& store, bool keep_backup) {
  if (keep_backup) {
    store.replace_keeping_old(league_file_name, format_league(league));
  } else {
    store.replace(league_file_name, format_league(league));
  }
}

}  // namespace fairwick::league
