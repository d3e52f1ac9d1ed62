#include "shell/journal.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "app/dialogs.hpp"
#include "app/notices.hpp"
#include "storage/history.hpp"
#include "storage/league_file.hpp"
#include "text/cp437.hpp"

namespace fairwick::app {

namespace {

// Numbers read back exactly: whole numbers in decimal, a float by its bits in hexadecimal (the
// library's decimal float conversions would link the maths library into every start).
template <typename T>
void put_number(std::string& out, T value) {
  char text[32];
  std::to_chars_result done{};
  if constexpr (std::is_same_v<T, float>) {
    done = std::to_chars(text, text + sizeof text, std::bit_cast<std::uint32_t>(value), 16);
  } else {
    done = std::to_chars(text, text + sizeof text, value);
  }
  out.append(text, done.ec == std::errc() ? done.ptr : text);
}

template <typename T, std::size_t N>
void put_row(std::string& out, std::string_view name, const std::array<T, N>& row) {
  out += name;
  for (const T& v : row) {
    out += ' ';
    put_number(out, v);
  }
  out += '\n';
}

void put_value(std::string& out, std::string_view name, int value) {
  out += name;
  out += ' ';
  put_number(out, value);
  out += '\n';
}

// Every text of the league with its name and place, in both leagues at once.
template <typename A, typename B, typename F>
void each_text(A& a, B& b, F f) {
  auto& sa = a.settings;
  auto& sb = b.settings;
  f("league_name", 0, 0, sa.league_name, sb.league_name);
  f("league_day", 0, 0, sa.league_day, sb.league_day);
  f("team_count", 0, 0, sa.team_count, sb.team_count);
  f("team_size", 0, 0, sa.team_size, sb.team_size);
  f("president", 0, 0, sa.president, sb.president);
  f("sub_coordinator", 0, 0, sa.sub_coordinator, sb.sub_coordinator);
  f("handicapper", 0, 0, sa.handicapper, sb.handicapper);
  f("reserved_text", 0, 0, a.reserved_fields.text, b.reserved_fields.text);
  for (int t = 0; t <= league::max_teams; ++t)
    f("team_points", t, 0, a.teams.team_points[t], b.teams.team_points[t]);
  auto& ra = a.roster;
  auto& rb = b.roster;
  for (int p = 0; p <= league::max_players; ++p) {
    f("player_name", p, 0, ra.player_name[p], rb.player_name[p]);
    for (int k = 0; k <= league::score_slots; ++k) f("score", p, k, ra.score[p][k], rb.score[p][k]);
    f("handicap", p, 0, ra.handicap[p], rb.handicap[p]);
    f("team_no", p, 0, ra.team_no[p], rb.team_no[p]);
    f("total_points", p, 0, ra.total_points[p], rb.total_points[p]);
  }
}

// The count of players is written as the bits of its single-precision value, as the numbers
// below are, so that every journal already on disk reads back.
constexpr std::string_view player_count_name = "player_count";

template <typename A, typename B, typename F>
void each_number(A& a, B& b, F f) {
  f("holes", 0, a.settings.holes, b.settings.holes);
  f("course_par", 0, a.settings.course_par, b.settings.course_par);
  f("handicap_method", 0, a.settings.handicap_method, b.settings.handicap_method);
  for (int n = 0; n < 3; ++n)
    f("reserved_number", n, a.reserved_fields.numbers[n], b.reserved_fields.numbers[n]);
}

const std::string& text_of(const std::string& text) { return text; }
const std::string& text_of(const league::StoredNumber& number) { return number.text(); }

// The fields of a week section's lines, in the order they were written.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}
  // The values of the next line when it is named `name`.
  bool line(std::string_view name) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (line.substr(0, name.size()) != name) return false;
    line.remove_prefix(name.size());
    values_.clear();
    while (!line.empty()) {
      if (line.front() != ' ') return false;
      line.remove_prefix(1);
      const std::size_t blank = line.find(' ');
      values_.push_back(line.substr(0, blank));
      line.remove_prefix(blank == std::string_view::npos ? line.size() : blank);
    }
    at_ = 0;
    return true;
  }
  template <typename T>
  bool next(T& value) {
    if (at_ >= values_.size()) return false;
    const std::string_view v = values_[at_++];
    if constexpr (std::is_same_v<T, float>) {
      std::uint32_t bits = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), bits, 16);
      value = std::bit_cast<float>(bits);
      return ec == std::errc() && end == v.data() + v.size();
    } else {
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
      return ec == std::errc() && end == v.data() + v.size();
    }
  }
  bool line_done() const { return at_ == values_.size(); }
  template <typename T, std::size_t N>
  bool row(std::string_view name, std::array<T, N>& to) {
    if (!line(name) || values_.size() != N) return false;
    for (T& v : to) {
      if (!next(v)) return false;
    }
    return true;
  }
  bool value(std::string_view name, int& to) { return line(name) && values_.size() == 1 && next(to); }
  // A text of any bytes, as hex digits; an empty text has no value.
  bool hex_text(std::string_view name, std::string& to) {
    if (!line(name) || values_.size() > 1) return false;
    return hex_value(values_.empty() ? std::string_view() : values_[0], to);
  }
  static bool hex_value(std::string_view digits, std::string& to) {
    if (digits.size() % 2 != 0) return false;
    to.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      unsigned byte = 0;
      const auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
      if (ec != std::errc() || end != digits.data() + i + 2) return false;
      to += static_cast<char>(byte);
    }
    return true;
  }
  bool end() const { return rest_.empty(); }
  // A line "text NAME I J HEX" or "number NAME I BITS", put into `lg`.
  bool exact(league::League& lg) {
    const std::size_t blank = rest_.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string_view kind = rest_.substr(0, blank);
    if (kind != "text" && kind != "number") return false;
    std::string_view line = rest_.substr(0, rest_.find('\n'));
    const std::size_t second = line.find(' ', blank + 1);
    if (second == std::string_view::npos) return false;
    const std::string name(line.substr(blank + 1, second - blank - 1));
    // The rest of the line read as a line of its own under that name.
    const std::string key = std::string(kind) + " " + name;
    if (!this->line(key)) return false;
    int i = -1;
    int j = -1;
    bool done = false;
    if (kind == "text") {
      std::string value;
      if (values_.size() < 2 || values_.size() > 3 || !next(i) || !next(j)) return false;
      const std::string_view digits = values_.size() == 3 ? values_[2] : std::string_view();
      if (!hex_value(digits, value)) return false;
      // Only the fields of `lg` are wanted: it stands for the other league too, rather than a
      // league of its own built into the program (pages of data relocated at every start).
      each_text(lg, std::as_const(lg), [&](const char* n, int a, int b, auto& mine, const auto&) {
        if (!done && name == n && a == i && b == j) {
          mine = value;
          done = true;
        }
      });
    } else {
      std::uint32_t bits = 0;
      if (values_.size() != 2 || !next(i) || !next(bits)) return false;
      if (name == player_count_name && i == 0) {
        lg.set_players(league::whole(std::bit_cast<float>(bits)));
        return true;
      }
      each_number(lg, std::as_const(lg), [&](const char* n, int a, float& mine, float) {
        if (!done && name == n && a == i) {
          mine = std::bit_cast<float>(bits);
          done = true;
        }
      });
    }
    return done;
  }

 private:
  std::string_view rest_;
  std::vector<std::string_view> values_;
  std::size_t at_ = 0;
};

bool player_or_none(int p) { return p >= 0 && p <= league::max_players; }

template <std::size_t N>
bool players_only(const std::array<int, N>& row) {
  for (const int p : row) {
    if (!player_or_none(p)) return false;
  }
  return true;
}

std::string hex_text(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const char ch : bytes) {
    out += digits[static_cast<unsigned char>(ch) >> 4];
    out += digits[static_cast<unsigned char>(ch) & 15];
  }
  return out;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::string local_time(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return "AN UNKNOWN TIME";
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d AT %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Upper case as the screens are, but the names of the league's files keep their letters.
std::string shouted(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank == std::string_view::npos ? text.size() : blank + 1);
    out += word.substr(0, 8) == "LEAGDAT." ? std::string(word) : text::upper_case(word);
    text.remove_prefix(word.size());
  }
  return out;
}

void text_lines(console::Console& c, int& row, std::string_view text) {
  for (const std::string& line : wrapped(shouted(text), 60)) {
    c.locate(row++, 11);
    c.print_text(line);
  }
}

}  // namespace

std::string week_values(const league::League& lg, const league::SheetWork& sheet) {
  std::string out;
  out.reserve(2048);
  put_row(out, "week_points", lg.roster.week_points);
  const league::WeeklyEntries& w = lg.weekly;
  put_row(out, "sub_player", w.sub_player);
  put_row(out, "sub_for", w.sub_for);
  put_row(out, "did_not_play", w.did_not_play);
  put_row(out, "no_sub_available", w.no_sub_available);
  put_row(out, "low_gross", w.low_gross);
  put_row(out, "low_net", w.low_net);
  put_value(out, "sheet_pass", static_cast<int>(sheet.sheet_pass));
  for (const league::Lineup& lineup : sheet.team_lineup) put_row(out, "team_lineup", lineup);
  put_row(out, "team_week_points", sheet.team_week_points);
  put_value(out, "week_pair_count", sheet.week_pair_count);
  out += "match_date ";
  out += hex_text(sheet.match_date);
  out += '\n';
  put_value(out, "pair_first_team", sheet.pair_first_team);
  put_value(out, "pair_second_team", sheet.pair_second_team);
  put_row(out, "pair_first_lineup", sheet.pair_first_lineup);
  put_row(out, "pair_second_lineup", sheet.pair_second_lineup);
  return out;
}

bool read_week_values(std::string_view text, league::League& lg, league::SheetWork& sheet) {
  Fields in(text);
  league::League l = lg;
  league::SheetWork s;
  league::WeeklyEntries& w = l.weekly;
  int pass = 0;
  bool ok = in.row("week_points", l.roster.week_points);
  const std::pair<const char*, league::Slots<int, league::weekly_slots>*> entries[] = {
      {"sub_player", &w.sub_player},     {"sub_for", &w.sub_for},
      {"did_not_play", &w.did_not_play}, {"no_sub_available", &w.no_sub_available},
      {"low_gross", &w.low_gross},       {"low_net", &w.low_net}};
  for (const auto& [name, row] : entries) ok = ok && in.row(name, *row) && players_only(*row);
  ok = ok && in.value("sheet_pass", pass) && pass >= 0 &&
       pass <= static_cast<int>(league::SheetPass::finished);
  for (league::Lineup& lineup : s.team_lineup)
    ok = ok && in.row("team_lineup", lineup) && players_only(lineup);
  ok = ok && in.row("team_week_points", s.team_week_points) &&
       in.value("week_pair_count", s.week_pair_count) && in.hex_text("match_date", s.match_date) &&
       in.value("pair_first_team", s.pair_first_team) && in.value("pair_second_team", s.pair_second_team) &&
       in.row("pair_first_lineup", s.pair_first_lineup) && players_only(s.pair_first_lineup) &&
       in.row("pair_second_lineup", s.pair_second_lineup) && players_only(s.pair_second_lineup);
  // Then the league's values that its file does not give back as they are.
  while (ok && !in.end()) ok = in.exact(l);
  ok = ok && s.pair_first_team >= 0 && s.pair_first_team <= league::max_teams && s.pair_second_team >= 0 &&
       s.pair_second_team <= league::max_teams && s.week_pair_count >= 0 &&
       s.week_pair_count <= league::max_teams / 2;
  if (!ok) return false;
  s.sheet_pass = static_cast<league::SheetPass>(pass);
  lg = std::move(l);
  sheet = std::move(s);
  return true;
}

std::string exact_values(const league::League& lg, std::string_view league_bytes) {
  league::League read;
  league::parse_league(league_bytes, read);
  std::string out;
  each_text(lg, read, [&](const char* name, int i, int j, const auto& mine, const auto& back) {
    if (mine == back) return;
    out += "text ";
    out += name;
    out += ' ';
    put_number(out, i);
    out += ' ';
    put_number(out, j);
    out += ' ';
    out += hex_text(text_of(mine));
    out += '\n';
  });
  const auto number = [&](std::string_view name, int i, float mine, float back) {
    if (std::bit_cast<std::uint32_t>(mine) == std::bit_cast<std::uint32_t>(back)) return;
    out += "number ";
    out += name;
    out += ' ';
    put_number(out, i);
    out += ' ';
    put_number(out, std::bit_cast<std::uint32_t>(mine));
    out += '\n';
  };
  if (lg.players() != read.players())
    number(player_count_name, 0, static_cast<float>(lg.players()), static_cast<float>(read.players()));
  each_number(lg, read, number);
  return out;
}

bool holds_week_work(std::string_view text) {
  league::League lg;
  league::SheetWork sheet;
  return read_week_values(text, lg, sheet) &&
         week_values(lg, sheet) != week_values(league::League{}, league::SheetWork{});
}

JournalDifference league_difference(std::string_view journal_league, std::string_view current_league) {
  const std::vector<std::string_view> a = lines_of(journal_league);
  const std::vector<std::string_view> b = lines_of(current_league);
  const auto line = [](const std::vector<std::string_view>& lines, std::size_t n) {
    return n < lines.size() ? lines[n] : std::string_view();
  };
  JournalDifference d;
  d.settings = line(a, 0) != line(b, 0) || line(a, 1) != line(b, 1);
  // The count of players heads the first line: a roster grown or shrunk shows in the players.
  for (std::size_t n = 2; n < std::max(a.size(), b.size()); n += 2) {
    if (line(a, n) != line(b, n) || line(a, n + 1) != line(b, n + 1)) ++d.players;
  }
  return d;
}

JournalKeeper::JournalKeeper(App& app, league::JournalFile& file, league::DiskStore& history,
                             std::function<std::time_t()> clock)
    : app_(app), file_(file), history_(history), clock_(std::move(clock)) {
  app_.console.set_before_wait([this] { at_key_wait(); });
}

JournalKeeper::~JournalKeeper() { app_.console.set_before_wait({}); }

JournalKeeper::Work JournalKeeper::work() const {
  std::string lg = league::format_league(app_.league);
  std::string week = week_values(app_.league, app_.session.sheet) + exact_values(app_.league, lg);
  return {std::move(lg), std::move(week)};
}

namespace {

// Every field of the run's work, byte for byte: texts with their lengths, numbers by their
// bits. Two states with the same image are the same work.
class Image {
 public:
  // The buffer starts as large as the image of a full league mostly is, so that it is not
  // grown (each time zeroed and copied) on the way.
  explicit Image(std::string& out) : out_(out) {
    if (out_.size() < first_size) out_.resize(first_size);
  }
  ~Image() { out_.resize(at_); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  void text(const std::string& t) {
    const auto size = static_cast<std::uint32_t>(t.size());
    if (size < short_text) {
      // A short text is copied a whole block at a time (its string holds that many bytes);
      // what lies past its end is written over by the next field or cut at the end.
      char* to = room(sizeof size + short_text);
      std::memcpy(to, &size, sizeof size);
      std::memcpy(to + sizeof size, t.data(), short_text);
      at_ -= short_text - size;
      return;
    }
    char* to = room(sizeof size + t.size());
    std::memcpy(to, &size, sizeof size);
    std::copy_n(t.data(), t.size(), to + sizeof size);
  }
  template <typename T>
  void number(T v) {
    std::memcpy(room(sizeof v), &v, sizeof v);
  }
  template <typename T, std::size_t N>
  void all(const std::array<T, N>& row) {
    if constexpr (std::is_same_v<T, std::string>) {
      for (const std::string& v : row) text(v);
    } else if constexpr (std::is_same_v<T, league::StoredNumber>) {
      for (const league::StoredNumber& v : row) text(v.text());  // its value follows from the text
    } else {
      static_assert(std::is_trivially_copyable_v<T>);
      std::memcpy(room(sizeof row), row.data(), sizeof row);
    }
  }

 private:
  // Where the next `n` bytes go; the buffer grows, and keeps its size for the next image.
  char* room(std::size_t n) {
    if (at_ + n > out_.size()) [[unlikely]]
      grow(n);
    char* to = out_.data() + at_;
    at_ += n;
    return to;
  }
  void grow(std::size_t n) { out_.resize(std::max(2 * out_.size(), at_ + n)); }

  static constexpr std::size_t first_size = std::size_t{24} * 1024;

  // The characters a string holds in place (with its terminating zero) in this library.
  static constexpr std::size_t short_text = 16;

  std::string& out_;
  std::size_t at_ = 0;
};

void image_of(const league::League& lg, const league::SheetWork& sheet, std::string& out) {
  Image im(out);
  const league::LeagueSettings& s = lg.settings;
  for (const std::string* t : {&s.league_name, &s.league_day, &s.team_count.text(), &s.team_size.text(),
                               &s.president, &s.sub_coordinator, &s.handicapper})
    im.text(*t);
  for (const float v : {s.holes, s.course_par, s.handicap_method}) im.number(v);
  const league::PlayerRoster& r = lg.roster;
  im.number(lg.players());
  im.all(r.player_name);
  for (const auto& scores : r.score) im.all(scores);
  im.all(r.handicap);
  im.all(r.team_no);
  im.all(r.week_points);
  im.all(r.total_points);
  im.all(lg.teams.team_points);
  const league::WeeklyEntries& w = lg.weekly;
  for (const auto* list :
       {&w.sub_player, &w.sub_for, &w.did_not_play, &w.no_sub_available, &w.low_gross, &w.low_net})
    im.all(*list);
  im.all(lg.reserved_fields.numbers);
  im.text(lg.reserved_fields.text);
  im.number(static_cast<int>(sheet.sheet_pass));
  for (const auto& lineup : sheet.team_lineup) im.all(lineup);
  im.all(sheet.team_week_points);
  im.number(sheet.week_pair_count);
  im.text(sheet.match_date);
  im.number(sheet.pair_first_team);
  im.number(sheet.pair_second_team);
  im.all(sheet.pair_first_lineup);
  im.all(sheet.pair_second_lineup);
}

}  // namespace

bool JournalKeeper::unchanged() {
  if (seen_.empty()) return false;
  image_of(app_.league, app_.session.sheet, now_);
  return now_ == seen_;
}

void JournalKeeper::remember_state() { image_of(app_.league, app_.session.sheet, seen_); }

// Until a change is seen the league as it stands is the one the league file holds.
const JournalKeeper::Work& JournalKeeper::as_saved() {
  if (!saved_) saved_ = work();
  return *saved_;
}

// The work as the league file holds it, read again once the run has changed: the start need
// not format a league that may never change. The lock keeps other runs from it; a file that
// cannot be read holds nothing, so the work is kept whatever it is.
JournalKeeper::Work JournalKeeper::work_on_disk() const {
  league::League lg;
  try {
    const league::FileRead file = history_.read(league::league_file_name);
    if (file.exists) league::parse_league(file.bytes, lg);
  } catch (const Failure&) {
    return {};
  }
  std::string text = league::format_league(lg);
  std::string week = week_values(lg, league::SheetWork{}) + exact_values(lg, text);
  return {std::move(text), std::move(week)};
}

void JournalKeeper::start(const league::FileRead& loaded) {
  origin_ = file_.league_identity(loaded);
  saved_.reset();
  written_.reset();
  remember_state();
  if (file_.exists()) {
    try {
      const league::FileRead read = file_.read();
      std::string why = read.error;
      std::optional<league::JournalContents> contents;
      if (read.complete) contents = league::decode_journal(read.bytes, &why);
      league::League recovered;
      league::SheetWork sheet;
      if (contents && !league::parse_league(contents->league, recovered).complete) {
        contents.reset();
        why = "its league is not complete";
      }
      if (contents && !read_week_values(contents->week, recovered, sheet)) {
        contents.reset();
        why = "its week's values are unreadable";
      }
      if (contents) {
        offer(*contents, std::move(recovered), sheet);
      } else {
        refuse_damaged(why);
      }
    } catch (const league::NotARegularFile& e) {
      refuse_damaged(e.what());
    }
  }
  armed_ = true;
  fresh_ = true;
}

// R takes the work back; D keeps it in the history, where --restore finds it, and goes on with
// the league file.
void JournalKeeper::offer(const league::JournalContents& contents, league::League recovered,
                          const league::SheetWork& sheet) {
  auto& c = app_.console;
  const JournalDifference d = league_difference(contents.league, as_saved().league);
  const bool week = holds_week_work(contents.week);
  std::string holds;
  if (d.players > 0) {
    holds = std::to_string(d.players) +
            (d.players == 1 ? " PLAYER'S RECORD DIFFERS" : " PLAYERS' RECORDS DIFFER");
  }
  if (d.settings)
    holds += std::string(holds.empty() ? "" : ", ") + "THE LEAGUE'S SETTINGS OR TEAM POINTS DIFFER";
  if (holds.empty()) holds = "NO PLAYER'S RECORD DIFFERS";
  holds = "COMPARED WITH LEAGDAT: " + holds +
          (week ? "; THE WEEK'S ENTRIES ARE IN IT." : "; NO WEEK'S ENTRIES ARE IN IT.");
  const bool league_changed = contents.origin && origin_ ? !contents.origin->same_bytes(*origin_)
                                                         : contents.origin.has_value() != origin_.has_value();

  c.clear_screen();
  c.banner(4, 21, " WORK THAT WAS NOT SAVED HAS BEEN FOUND ");
  int row = 7;
  text_lines(c, row, "THE WORK WAS LAST CHANGED ON " + local_time(contents.changed) + ".");
  text_lines(c, row, holds);
  if (league_changed) {
    ++row;
    text_lines(c, row, "LEAGDAT HAS BEEN CHANGED SINCE THAT WORK BEGAN.");
  }
  c.locate(15, 20);
  c.print_text("R) RECOVER THAT WORK");
  c.locate(17, 20);
  c.print_text("D) SET IT ASIDE IN LEAGDAT.history/ AND USE LEAGDAT");
  c.banner(20, 30, " ENTER YOUR CHOICE ");
  // Keys typed before the notice shows are not taken as its answer.
  discard_typed_ahead(c);
  if (app::wait_menu_key(c, "RD") == 'R') {
    app_.league = std::move(recovered);
    app_.session.sheet = sheet;
    written_ = work();
    remember_state();
    on_disk_ = true;
    return;
  }
  try {
    history_.keep_in_history_as(league::league_file_name, contents.league);
    file_.remove();
  } catch (const Failure& failure) {
    disabled_ = true;
    trouble(std::string(failure.what()) + ". It stays as " + league::journal_file_name +
            ", and no new work is kept over it in this run.");
  }
}

void JournalKeeper::refuse_damaged(const std::string& why) {
  std::string what =
      league::journal_file_name + " cannot be read whole (" + why + "); nothing of it has been used. ";
  try {
    what += "It is kept as " + file_.keep_damaged() + ".";
  } catch (const Failure& failure) {
    disabled_ = true;
    what += std::string(failure.what()) + "; it stays, and no new work is kept over it in this run.";
  }
  auto& c = app_.console;
  c.clear_screen();
  c.banner(8, 20, " WORK THAT WAS NOT SAVED CANNOT BE USED ");
  int row = 11;
  text_lines(c, row, what);
  c.locate(row + 1, 11);
  c.print_text("THE PROGRAM GOES ON WITH LEAGDAT.");
  c.print_line();
  press_any_fresh_key(c, 35);
}

void JournalKeeper::at_key_wait() {
  if (!armed_ || busy_ || disabled_) return;
  // The start ends right before the main menu's first wait, and no answer has been given
  // since: the work is the one just seen.
  if (std::exchange(fresh_, false)) return;
  busy_ = true;
  try {
    if (!unchanged()) {
      if (!saved_) saved_ = work_on_disk();
      Work now = work();
      remember_state();
      if (!(now == (written_ ? *written_ : *saved_))) write(now);
    }
  } catch (...) {
    // Keeping the work never stops the run: what cannot be said here is left for the next wait.
  }
  busy_ = false;
}

// Work back where the league file holds it needs no journal.
void JournalKeeper::write(const Work& now) {
  written_ = now;
  try {
    if (now == as_saved()) {
      if (on_disk_) file_.remove();
      on_disk_ = false;
    } else {
      league::JournalContents contents;
      contents.changed = clock_ ? clock_() : std::time(nullptr);
      contents.origin = origin_;
      contents.league = now.league;
      contents.week = now.week;
      file_.write(league::encode_journal(contents));
      on_disk_ = true;
    }
    said_ = false;
  } catch (const Failure& failure) {
    if (said_) return;
    said_ = true;
    trouble(std::string(failure.what()) +
            ". The program goes on; save with S in the exit routine to keep the work.");
  }
}

// Said over the screen, which then comes back as it was.
void JournalKeeper::trouble(const std::string& what) {
  auto& c = app_.console;
  const console::Screen kept = c.screen();
  c.clear_screen();
  c.banner(8, 22, " THE WORK CANNOT BE KEPT ON THE DISK ");
  int row = 11;
  text_lines(c, row, what);
  c.locate(row + 1, 1);
  press_any_fresh_key(c, 35);
  c.screen() = kept;
}

void JournalKeeper::saved() {
  saved_ = work();
  written_.reset();
  remember_state();
  origin_ = file_.league_identity();
  if (!on_disk_ || disabled_) return;
  try {
    file_.remove();
    on_disk_ = false;
  } catch (const Failure& failure) {
    trouble(failure.what());
  }
}

std::string JournalKeeper::discarded() {
  armed_ = false;
  if (disabled_) return {};
  const Work& was = as_saved();
  const Work now = work();
  if (now == was) return {};
  std::string kept;
  try {
    kept = history_.keep_in_history_as(league::league_file_name, now.league);
  } catch (const Failure& failure) {
    if (!on_disk_) return std::string(failure.what()) + "; the work that was not saved is lost";
    return std::string(failure.what()) + "; the work that was not saved stays in " +
           league::journal_file_name + " and is offered at the next start";
  }
  std::string said = "the work that was not saved is kept as " +
                     league::history_folder_name(league::league_file_name) + "/" + kept +
                     "; fairwick --restore " + kept + " puts it back";
  try {
    file_.remove();
  } catch (const Failure& failure) {
    said += "; " + std::string(failure.what());
  }
  return said;
}

}  // namespace fairwick::app
