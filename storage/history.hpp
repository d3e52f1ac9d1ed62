// The league's history: every save keeps the league it replaces in NAME.history/ beside it, as
// NAME.NNNN.YYYY-MM-DD-HHMMSS: NNNN counts the leagues kept (1, 2 ... ; it orders them whatever
// the clock says), the stamp is the local time at which that league was saved (when its file
// was written). The newest 52 by that count are kept, a season of weekly saves. Names of the
// older form NAME.YYYY-MM-DD-HHMMSS[.N] (stamped when the league was replaced) are still read;
// they were all kept before any of the current form. This file decides the names and what is
// kept; DiskStore makes the links when it saves.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/files.hpp"

namespace fairwick::league {

inline constexpr int kept_leagues = 52;

// "LEAGDAT.history"
std::string history_folder_name(std::string_view league_name);

// "YYYY-MM-DD-HHMMSS" for the local time `when`; a time whose year has no four digits is
// stamped with the present time.
std::string time_stamp(std::time_t when);

// The name of the `order`th league kept, saved at `saved`: "LEAGDAT.0007.2026-03-04-190512".
std::string history_entry_name(std::string_view league_name, long order, std::time_t saved);

struct HistoryEntry {
  std::string file_name;  // "LEAGDAT.0007.2026-03-04-190512", or "LEAGDAT.2026-03-04-190512.2"
  long order = 0;         // its place in the order of keeping; 0 for a name of the older form
  std::string stamp;      // the name's stamp: "2026-03-04-190512", or "2026-03-04-190512.2"
  int nth = 1;            // older form: the second, third ... league kept within that second
};

// The entry a file name in the folder stands for, if it is one.
std::optional<HistoryEntry> history_entry(std::string_view league_name, std::string_view file_name);

// The entries among the folder's file names, the one kept last first; other names are left out.
std::vector<HistoryEntry> newest_first(std::string_view league_name, const std::vector<std::string>& names);

// The number the next league kept gets: one past the highest there.
long next_order(std::string_view league_name, const std::vector<std::string>& names);

// An entry as the folder holds it.
struct KeptLeague {
  HistoryEntry entry;
  std::string not_a_file;   // "a symbolic link", "a directory" ...; empty for a regular file
  bool complete = false;    // a regular file that holds a whole league
  std::string error;        // why a regular file could not be read to its end
  std::string saved;        // when it was saved: "2026-03-04 19:05:12"
  std::string saved_stamp;  // the same as a stamp: "2026-03-04-190512"
  int players = 0;
  int scores = 0;         // score slots that hold a score, all players together
  float team_points = 0;  // the teams' points to date, all teams together
  std::string title;      // the league's name (UTF-8)
};

// The entries of the league's history, the one kept last first. Throws Failure when the folder
// is there but cannot be read.
std::vector<KeptLeague> kept_leagues_of(DiskStore& store, std::string_view league_name);

// The entries that go so that `kept` complete leagues stay, by the order of keeping: regular
// files that hold a whole league only, never `just_made`.
std::vector<std::string> beyond_kept(const std::vector<KeptLeague>& leagues, std::string_view just_made,
                                     int kept = kept_leagues);

// The entry `which` names: its file name, the stamp of when it was saved, or the stamp of an
// older-form name. Throws Failure when none does, or when several leagues were saved in that
// second.
KeptLeague find_entry(const std::vector<KeptLeague>& leagues, std::string_view which);

// The kept leagues, the one kept last first, one line each: file name, when it was saved, the
// counts that tell one week from another (players, scores entered, the sum of the team points),
// the league's name. An entry that is no complete league says so in place of its counts.
std::string history_listing(const std::vector<KeptLeague>& leagues);

// Puts the kept league `which` back as the league file, keeping the current one in the history
// first so that the restore can itself be undone; the lock must be held. Returns what was done,
// in one line. Throws Failure, with the league file left as it was, when `which` names no kept
// league, the kept file is no regular file or no complete league, or the current one cannot be
// kept.
std::string restore_from_history(DiskStore& store, std::string_view which);

}  // namespace fairwick::league
