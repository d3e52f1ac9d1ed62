// The journal of unsaved work: LEAGDAT.unsaved beside the league file holds the league as it
// stands in memory (in the league file's own form) and the week's working values that a league
// file cannot hold, so that an end of the run other than the exit routine loses nothing. This
// file owns its format and how it is put on the disk; what the working values are is the
// caller's (an opaque section here).
//
// The format, text with LF line ends:
//   FAIRWICK UNSAVED WORK 1
//   changed SECONDS                       the time of the last change (since the epoch)
//   origin SIZE MTIME_NS HASH | origin none   the league file the work started from
//   league N                              then N bytes: the league in its file's form, and LF
//   week N                                then N bytes: the working values, and LF
//   check HASH                            of every byte before this line
// HASH is 16 hex digits of a 64-bit FNV-1a; a file cut short or changed fails the check.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "storage/files.hpp"
#include "storage/system_calls.hpp"

namespace fairwick::league {

inline const std::string journal_file_name = "LEAGDAT.unsaved";

// What tells one league file from another: its size, its time of change and a hash of its bytes.
struct FileIdentity {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::uint64_t hash = 0;
  // The same bytes: the time alone (a copy, a touch) changes nothing that matters.
  bool same_bytes(const FileIdentity& other) const { return size == other.size && hash == other.hash; }
};

struct JournalContents {
  std::time_t changed = 0;
  std::optional<FileIdentity> origin;
  std::string league;  // in the league file's form
  std::string week;    // the working values, in the caller's own form
};

// 64-bit FNV-1a.
std::uint64_t content_hash(std::string_view bytes);

std::string encode_journal(const JournalContents& contents);
// The contents of a whole journal; nullopt, with the reason in `why`, for anything else.
std::optional<JournalContents> decode_journal(std::string_view bytes, std::string* why = nullptr);

// The journal beside the league file in `directory`.
class JournalFile {
 public:
  explicit JournalFile(std::string directory, SystemCalls& calls = system_calls());

  // Puts `bytes` on the disk as the journal, atomically and synced (as a save does). Throws
  // Failure, leaving the journal as it was, when that cannot be done.
  void write(std::string_view bytes);
  FileRead read();
  bool exists() const;
  // Removes the journal and syncs the folder. Throws Failure when it stays.
  void remove();
  // Moves a journal that cannot be used out of the way, as LEAGDAT.unsaved.damaged (or the first
  // free .damaged.2, .damaged.3 ...), and returns that name. Throws Failure when it cannot.
  std::string keep_damaged();
  // The identity of the league file as it is now; nullopt when there is none to read.
  std::optional<FileIdentity> league_identity();
  // The same, of the league file just read as `read`: only its time is asked of the disk.
  std::optional<FileIdentity> league_identity(const FileRead& read);
  // What an interrupted write of the journal left behind goes. Only with the lock held.
  void remove_leftovers();

 private:
  std::string path(const std::string& name) const;
  std::string directory_;
  SystemCalls* calls_;
  DiskStore store_;  // without a history: a journal replaced keeps nothing of the one before
};

}  // namespace fairwick::league
