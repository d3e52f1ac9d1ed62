// The league's history: every save keeps the league it replaces in NAME.history/ beside it, as
// NAME.YYYY-MM-DD-HHMMSS (the local time of the save; a second save within the same second
// adds ".2", ".3" ...). The newest 52 are kept, a season of weekly saves. This file decides the
// names and what is kept; DiskStore makes the links when it saves.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/files.hpp"

namespace fairwick::league {

inline constexpr int kept_leagues = 52;

// "LEAGDAT.history"
std::string history_folder_name(std::string_view league_name);

// The name of the `nth` (1, 2 ...) league kept within the local second `when`.
std::string history_entry_name(std::string_view league_name, std::time_t when, int nth);

struct HistoryEntry {
  std::string file_name;  // "LEAGDAT.2026-03-04-190512" or "LEAGDAT.2026-03-04-190512.2"
  std::string stamp;      // "2026-03-04-190512" or "2026-03-04-190512.2"
  std::string time;       // "2026-03-04 19:05:12"
  int nth = 1;
};

// The entry a file name in the folder stands for, if it is one.
std::optional<HistoryEntry> history_entry(std::string_view league_name, std::string_view file_name);

// The entries among the folder's file names, newest first; other names are left out.
std::vector<HistoryEntry> newest_first(std::string_view league_name, const std::vector<std::string>& names);

// The entries that go so that the newest `kept` stay, oldest first.
std::vector<std::string> beyond_kept(std::string_view league_name, const std::vector<std::string>& names,
                                     int kept = kept_leagues);

// The entry `which` names: its file name as the listing shows it, or its stamp.
std::optional<HistoryEntry> find_entry(std::string_view league_name, const std::vector<std::string>& names,
                                       std::string_view which);

// The kept leagues, newest first, one line each: file name, time, player count, league name
// (UTF-8). A file that is no complete league says so in place of its count.
std::string history_listing(FileStore& store, std::string_view league_name,
                            const std::vector<std::string>& names);

// Puts the kept league `which` back as the league file, keeping the current one in the history
// first so that the restore can itself be undone; the lock must be held. Returns what was done,
// in one line. Throws Failure, with the league file left as it was, when `which` names no kept
// league, the kept file is no complete league, or the current one cannot be kept.
std::string restore_from_history(DiskStore& store, std::string_view which);

}  // namespace fairwick::league
