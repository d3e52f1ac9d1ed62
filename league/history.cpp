/*
 * Maps file names in a league's history folder to dated entries, and uses those to list, find,
 * prune and restore kept leagues. history_entry_name forms a name and history_entry takes it apart
 * again, refusing other shapes. Listing, lookup and pruning all go through newest_first, so a
 * stray name is passed over in each of them. Nothing is remembered between calls: the folder's
 * names come in as arguments, or from the store when restoring.
 */
#include "league/history.hpp"

#include <algorithm>
#include <cstdio>

#include "league/league_file.hpp"
#include "league/unicode_text.hpp"

namespace fairwick::league {

namespace {

// "YYYY-MM-DD-HHMMSS"
constexpr std::size_t stamp_size = 17;

bool digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The size test comes first, so the fixed positions after it always exist. Only the shape is
// checked, not the calendar.
bool stamp_form(std::string_view s) {
  return s.size() == stamp_size && digits(s.substr(0, 4)) && s[4] == '-' && digits(s.substr(5, 2)) &&
         s[7] == '-' && digits(s.substr(8, 2)) && s[10] == '-' && digits(s.substr(11, 6));
}

// Zero-padded stamps sort as text in time order, but the suffix must be compared as a number: as
// text ".10" would come before ".2".
bool newer(const HistoryEntry& a, const HistoryEntry& b) {
  const std::string_view sa = std::string_view(a.stamp).substr(0, stamp_size);
  const std::string_view sb = std::string_view(b.stamp).substr(0, stamp_size);
  return sa != sb ? sa > sb : a.nth > b.nth;
}

}  // namespace

std::string history_folder_name(std::string_view league_name) {
  return std::string(league_name) + ".history";
}

std::string history_entry_name(std::string_view league_name, std::time_t when, int nth) {
  std::tm local{};
  // If the time cannot be converted, the zeroed fields give "1900-01-00-000000", which still has
  // the stamp's form and sorts as very old.
  if (::localtime_r(&when, &local) == nullptr) local = std::tm{};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string name = std::string(league_name) + "." + stamp;
  if (nth > 1) name += "." + std::to_string(nth);
  return name;
}

std::optional<HistoryEntry> history_entry(std::string_view league_name, std::string_view file_name) {
  if (file_name.size() <= league_name.size() + 1 || file_name.substr(0, league_name.size()) != league_name ||
      file_name[league_name.size()] != '.') {
    return std::nullopt;
  }
  const std::string_view stamp = file_name.substr(league_name.size() + 1);
  if (!stamp_form(stamp.substr(0, stamp_size))) return std::nullopt;
  HistoryEntry entry;
  if (stamp.size() > stamp_size) {
    const std::string_view nth = stamp.substr(stamp_size + 1);
    // A bare trailing dot leaves `nth` empty, which digits() refuses before nth[0] is looked at.
    // Six digits at most keep std::stoi in range. Refusing leading zeros, and 0 and 1 below,
    // leaves each entry one spelling, the one history_entry_name writes.
    if (stamp[stamp_size] != '.' || !digits(nth) || nth.size() > 6 || nth[0] == '0') return std::nullopt;
    entry.nth = std::stoi(std::string(nth));
    if (entry.nth < 2) return std::nullopt;
  }
  entry.file_name = std::string(file_name);
  entry.stamp = std::string(stamp);
  const std::string_view s = stamp;
  entry.time = std::string(s.substr(0, 10)) + " " + std::string(s.substr(11, 2)) + ":" +
               std::string(s.substr(13, 2)) + ":" + std::string(s.substr(15, 2));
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

std::vector<std::string> beyond_kept(std::string_view league_name, const std::vector<std::string>& names,
                                     int kept) {
  const std::vector<HistoryEntry> entries = newest_first(league_name, names);
  std::vector<std::string> gone;
  // Walks from the oldest entry; `rend - it` counts the entries from this one to the newest. With
  // 54 entries and 52 kept it is 54, then 53, so two go, and at 52 the loop stops.
  for (auto it = entries.rbegin(); it != entries.rend() && entries.rend() - it > kept; ++it) {
    gone.push_back(it->file_name);
  }
  return gone;
}

std::optional<HistoryEntry> find_entry(std::string_view league_name, const std::vector<std::string>& names,
                                       std::string_view which) {
  for (const HistoryEntry& entry : newest_first(league_name, names)) {
    if (which == entry.file_name || which == entry.stamp) return entry;
  }
  return std::nullopt;
}

std::string history_listing(FileStore& store, std::string_view league_name,
                            const std::vector<std::string>& names) {
  const std::string folder = history_folder_name(league_name);
  std::string out;
  for (const HistoryEntry& entry : newest_first(league_name, names)) {
    std::string players;
    std::string title = "(no complete league)";
    try {
      const FileRead file = store.read(folder + "/" + entry.file_name);
      League kept;
      const LoadReport report = parse_league(file.bytes, kept);
      // Both tests are needed: a read that broke off can still leave bytes that parse as a whole
      // league.
      if (file.complete && report.complete) {
        players = std::to_string(report.players_read) + (report.players_read == 1 ? " player" : " players");
        title = utf8_text(kept.settings.league_name);
      }
    } catch (const Failure&) {
      // Not a regular file: shown as no league.
    }
    char line[128];
    std::snprintf(line, sizeof line, "%-29s  %s  %-11s  ", entry.file_name.c_str(), entry.time.c_str(),
                  players.c_str());
    // The title is added outside the fixed buffer, so its length is not cut there.
    std::string text = line + title;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  return out;
}

std::string restore_from_history(DiskStore& store, std::string_view which) {
  const std::string& name = league_file_name;
  const std::string folder = history_folder_name(name);
  const std::optional<HistoryEntry> entry = find_entry(name, store.history_names(name), which);
  if (!entry) {
    throw Failure("no kept league is called " + std::string(which) + "; fairwick --history lists them");
  }
  // Read and checked before anything is replaced. The parsed league serves only as the check; the
  // bytes written back are those of the kept file, not a new formatting of it.
  const FileRead file = store.read(folder + "/" + entry->file_name);
  League kept;
  if (!file.exists || !file.complete || !parse_league(file.bytes, kept).complete) {
    throw Failure(folder + "/" + entry->file_name + " is no complete league" +
                  (file.error.empty() ? std::string() : ": " + file.error));
  }
  // Must come before the replace: it makes a failure to keep the current league stop the save,
  // instead of merely being noted.
  store.require_history();
  store.replace(name, file.bytes);
  std::string done = name + " is the league kept at " + entry->time + " again";
  if (!store.last_kept().empty())
    done += "; the league it replaced is kept as " + folder + "/" + store.last_kept();
  return done;
}

}  // namespace fairwick::league
