/*
 * Builds and reads back the names of kept league files, lists what the history folder holds, picks
 * the entries beyond a limit and puts a chosen league back. history_entry turns a file name into
 * an entry, and newest_first drops names that do not parse and sorts the rest. kept_leagues_of
 * reads and parses each of those files through the store, giving the newest-first list of the kind
 * that find_entry, beyond_kept and history_listing take. restore_from_history runs the whole path:
 * list, choose, read again, then replace. The functions keep no state of their own; what lasts is
 * in the DiskStore.
 */
#include "storage/history.hpp"

#include <algorithm>
#include <cstdio>

#include "league/roster_rules.hpp"
#include "league/unicode_text.hpp"
#include "league/weekly_rules.hpp"
#include "storage/league_file.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {

namespace {

// "YYYY-MM-DD-HHMMSS"
constexpr std::size_t stamp_size = 17;
// The digits of the number that orders the entries.
constexpr std::size_t max_order_digits = 9;

bool digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Checks the shape only, so month 99 passes. The size is tested first, which keeps the fixed
// indexes within the text.
bool stamp_form(std::string_view s) {
  return s.size() == stamp_size && digits(s.substr(0, 4)) && s[4] == '-' && digits(s.substr(5, 2)) &&
         s[7] == '-' && digits(s.substr(8, 2)) && s[10] == '-' && digits(s.substr(11, 6));
}

// Local time, so stamps can repeat or run backwards when the clocks change. Empty when the time
// cannot be converted; a year beyond four digits gives a longer text that stamp_form rejects.
std::string stamp_of(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return {};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return stamp;
}

// "2026-03-04 19:05:12" for the stamp "2026-03-04-190512".
std::string shown_time(std::string_view s) {
  return std::string(s.substr(0, 10)) + " " + std::string(s.substr(11, 2)) + ":" +
         std::string(s.substr(13, 2)) + ":" + std::string(s.substr(15, 2));
}

// The entry kept later first: every entry of the current form comes after all of the older
// form, which were ordered by the time they were kept.
bool newer(const HistoryEntry& a, const HistoryEntry& b) {
  if (a.order != b.order) return a.order > b.order;
  if (a.order == 0) {
    // An older entry's stamp still carries its ".2" suffix, so only the time part is compared
    // here. The suffix is then compared as a number: as text, ".10" would sort below ".9".
    const std::string_view sa = std::string_view(a.stamp).substr(0, stamp_size);
    const std::string_view sb = std::string_view(b.stamp).substr(0, stamp_size);
    if (sa != sb) return sa > sb;
    if (a.nth != b.nth) return a.nth > b.nth;
  }
  return a.file_name > b.file_name;
}

// Widths count bytes, and longer text is left whole rather than cut.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string history_folder_name(std::string_view league_name) {
  return std::string(league_name) + ".history";
}

// Always returns text that stamp_form accepts, so a name built from it can be parsed again: a time
// that gives no such stamp is replaced by the present time, and failing that by a fixed stamp.
std::string time_stamp(std::time_t when) {
  std::string stamp = stamp_of(when);
  if (!stamp_form(stamp)) stamp = stamp_of(std::time(nullptr));
  return stamp_form(stamp) ? stamp : "1970-01-01-000000";
}

// Order 12 gives NAME.0012.2026-03-04-190512. Four digits is a minimum width, so 12345 is written
// in full; entries are therefore ordered by the parsed number, not by name.
std::string history_entry_name(std::string_view league_name, long order, std::time_t saved) {
  char number[32];
  std::snprintf(number, sizeof number, "%04ld", order);
  return std::string(league_name) + "." + number + "." + time_stamp(saved);
}

// Nullopt for a name in neither form, which keeps stray files in the folder out of the listing and
// the numbering.
std::optional<HistoryEntry> history_entry(std::string_view league_name, std::string_view file_name) {
  if (file_name.size() <= league_name.size() + 1 || file_name.substr(0, league_name.size()) != league_name ||
      file_name[league_name.size()] != '.') {
    return std::nullopt;
  }
  const std::string_view rest = file_name.substr(league_name.size() + 1);
  HistoryEntry entry;
  entry.file_name = std::string(file_name);
  // The two forms cannot be confused: a stamp has '-' after four digits, where an order number has
  // another digit or its '.'.
  if (stamp_form(rest.substr(0, stamp_size))) {
    // The older form: stamped when it was replaced, ".2" ... for more within one second.
    if (rest.size() > stamp_size) {
      const std::string_view nth = rest.substr(stamp_size + 1);
      // At most six digits keeps std::stoi in range. Leading zeros and, below, numbers under 2 are
      // refused, so each suffix has one spelling.
      if (rest[stamp_size] != '.' || !digits(nth) || nth.size() > 6 || nth[0] == '0') return std::nullopt;
      entry.nth = std::stoi(std::string(nth));
      if (entry.nth < 2) return std::nullopt;
    }
    entry.stamp = std::string(rest);
    return entry;
  }
  const std::size_t dot = rest.find('.');  // npos too is more than the digits
  // The length test comes first: it turns away a missing dot before dot + 1 is used, and nine
  // digits fit a 32-bit long.
  if (dot > max_order_digits || !digits(rest.substr(0, dot)) || !stamp_form(rest.substr(dot + 1))) {
    return std::nullopt;
  }
  entry.order = std::stol(std::string(rest.substr(0, dot)));
  if (entry.order < 1) return std::nullopt;
  entry.stamp = std::string(rest.substr(dot + 1));
  return entry;
}

std::vector<HistoryEntry> newest_first(std::string_view league_name, const std::vector<std::string>& names) {
  std::vector<HistoryEntry> entries;
  for (const std::string& name : names) {
    if (auto entry = history_entry(league_name, name)) entries.push_back(std::move(*entry));
  }
  std::sort(entries.begin(), entries.end(), newer);
  return entries;
}

// One above the highest order present: 3 and 7 give 8, and the gap is not filled. Entries of the
// older form count as 0, so a folder without numbered entries starts at 1.
long next_order(std::string_view league_name, const std::vector<std::string>& names) {
  long highest = 0;
  for (const std::string& name : names) {
    if (const auto entry = history_entry(league_name, name)) highest = std::max(highest, entry->order);
  }
  return highest + 1;
}

// A file that cannot be used still gets its place in the list, with complete left unset and
// not_a_file or error giving what is known. Failures from history_names and read_kept pass to the
// caller.
std::vector<KeptLeague> kept_leagues_of(DiskStore& store, std::string_view league_name) {
  const std::string name(league_name);
  std::vector<KeptLeague> leagues;
  for (HistoryEntry& entry : newest_first(name, store.history_names(name))) {
    KeptLeague kept;
    const KeptFile file = store.read_kept(name, entry.file_name);
    kept.not_a_file = file.not_a_file;
    kept.error = file.file.error;
    // A name of the older form tells when it was replaced; the file itself when it was written.
    kept.saved_stamp =
        entry.order == 0 && file.file.exists ? time_stamp(file.written) : entry.stamp.substr(0, stamp_size);
    kept.saved = shown_time(kept.saved_stamp);
    // Moved only now, because the read and the stamp above still need the entry.
    kept.entry = std::move(entry);
    if (kept.not_a_file.empty() && file.file.exists && file.file.complete) {
      League lg;
      if (parse_league(file.file.bytes, lg).complete) {
        kept.complete = true;
        kept.players = lg.players();
        for (int p = 1; p <= kept.players; ++p) {
          for (int s = 1; s <= score_slots; ++s) kept.scores += no_score(lg.roster.score[p][s]) ? 0 : 1;
        }
        // Without a usable team count, the points of all max_teams slots are added.
        const int teams = whole_team_count(lg.settings.team_count).value_or(max_teams);
        double points = 0;
        for (int t = 1; t <= teams; ++t) points += lg.teams.team_points[t].value();
        kept.team_points = text::to_single(points);
        kept.title = utf8_text(lg.settings.league_name);
      }
    }
    leagues.push_back(std::move(kept));
  }
  return leagues;
}

// Expects the list newest first. Incomplete entries neither use up a place nor are returned. With
// kept = 2 and A, B (incomplete), C, D, the counts are A 1, C 2, D 3, so only D is returned,
// unless D is just_made.
std::vector<std::string> beyond_kept(const std::vector<KeptLeague>& leagues, std::string_view just_made,
                                     int kept) {
  std::vector<std::string> gone;
  int count = 0;
  for (const KeptLeague& league : leagues) {
    if (!league.complete) continue;
    if (++count > kept && league.entry.file_name != just_made) gone.push_back(league.entry.file_name);
  }
  return gone;
}

// An exact file name wins wherever it stands in the list, since stamp matches are only collected
// during the loop. Next comes the time saved, which must match one league alone. Last comes the
// time in an older entry's name, which tells when it was replaced and can differ from the time
// saved.
KeptLeague find_entry(const std::vector<KeptLeague>& leagues, std::string_view which) {
  std::vector<const KeptLeague*> saved_then;
  const KeptLeague* older_form = nullptr;
  for (const KeptLeague& league : leagues) {
    if (which == league.entry.file_name) return league;
    if (which == league.saved_stamp) saved_then.push_back(&league);
    if (league.entry.order == 0 && which == league.entry.stamp && older_form == nullptr) older_form = &league;
  }
  if (saved_then.size() == 1) return *saved_then.front();
  if (saved_then.size() > 1) {
    std::string names;
    for (const KeptLeague* league : saved_then)
      names += (names.empty() ? "" : ", ") + league->entry.file_name;
    throw Failure(std::to_string(saved_then.size()) + " kept leagues were saved at " +
                  saved_then.front()->saved + " (" + names + "); name one by its file name");
  }
  if (older_form != nullptr) return *older_form;
  throw Failure("no kept league is called " + std::string(which) + "; fairwick --history lists them");
}

std::string history_listing(const std::vector<KeptLeague>& leagues) {
  std::string out;
  for (const KeptLeague& league : leagues) {
    std::string text = padded(league.entry.file_name, 30) + "  " + league.saved + "  ";
    if (league.complete) {
      std::string points = text::number_text(league.team_points);
      points.erase(0, points.find_first_not_of(' '));
      text += padded(counted(league.players, "player", "players"), 11) + "  " +
              padded(counted(league.scores, "score", "scores"), 11) + "  " +
              padded(points + " team points", 17) + "  " + league.title;
    } else if (league.not_a_file.empty()) {
      text += "(no complete league" + (league.error.empty() ? std::string() : ": " + league.error) + ")";
    } else {
      text += "(" + league.not_a_file + ", not a kept league)";
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  return out;
}

// Throws Failure before anything is written when the choice is unknown, ambiguous or not a
// complete league.
std::string restore_from_history(DiskStore& store, std::string_view which) {
  const std::string& name = league_file_name;
  const std::string folder = history_folder_name(name);
  const KeptLeague chosen = find_entry(kept_leagues_of(store, name), which);
  const std::string shown = folder + "/" + chosen.entry.file_name;
  // Read again, a link not followed: the league put back is the file the history holds.
  const KeptFile file = store.read_kept(name, chosen.entry.file_name);
  if (!file.not_a_file.empty()) throw Failure(shown + " is " + file.not_a_file + ", not a kept league");
  League kept;
  // Parsed only as a check; the bytes put back are those read, not a rewritten form of the parsed
  // league.
  if (!file.file.exists || !file.file.complete || !parse_league(file.file.bytes, kept).complete) {
    throw Failure(shown + " is no complete league" +
                  (file.file.error.empty() ? std::string() : ": " + file.file.error));
  }
  // Must come before replace: it makes the save fail, with the present league file untouched, if
  // that file cannot be kept first.
  store.require_history();
  store.replace(name, file.file.bytes);
  std::string done = name + " is the league saved at " + chosen.saved + " again";
  // Empty when the save kept no old file, and then the message names none.
  if (!store.last_kept().empty())
    done += "; the league it replaced is kept as " + folder + "/" + store.last_kept();
  return done;
}

}  // namespace fairwick::league
