// The file system as the league sees it: whole files read and replaced. DiskStore works in a
// directory, with the lock that keeps one league open once.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.hpp"
#include "storage/system_calls.hpp"

namespace fairwick::league {

struct FileRead {
  bool exists = false;
  bool complete = true;  // false when reading failed part-way; `bytes` holds what was read
  std::string bytes;
  std::string error;
};

// A file of the history as it is there.
struct KeptFile {
  std::string not_a_file;   // "a symbolic link", "a directory" ...; empty for a regular file
  std::time_t written = 0;  // when a regular file was last written
  FileRead file;            // a regular file's bytes
};

// The name is something other than a regular file: a directory, a FIFO, a device.
struct NotARegularFile : Failure {
  NotARegularFile(const std::string& name, const std::string& what_it_is)
      : Failure(name + " is " + what_it_is + ", not a regular file"), kind(what_it_is) {}
  std::string kind;  // "a directory", "a named pipe" ...
};

// Another FAIRWICK has the league open.
struct LeagueInUse : Failure {
  LeagueInUse(const std::string& name, long pid);
  long pid;  // 0 when it cannot be told
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  // Throws NotARegularFile; never blocks on what is not a regular file.
  virtual FileRead read(const std::string& name) = 0;
  // Replaces the file with `bytes` so that it is either the old file or the complete new one,
  // never a mixture. Throws Failure, leaving the old file as it was, when that cannot be done.
  virtual void replace(const std::string& name, std::string_view bytes) = 0;
  // As replace, and the file as it stood (whether it could be read or not) is kept under the
  // name that backup_name() gives; an existing backup is never overwritten.
  virtual void replace_keeping_old(const std::string& name, std::string_view bytes) = 0;
  // The name the old file would be kept under now: NAME.BAK, or the first free of NAME.BAK.2,
  // NAME.BAK.3 ...
  virtual std::string backup_name(const std::string& name) = 0;
};

// Held for as long as the process has the league open; the system drops it with the process,
// so a killed FAIRWICK never leaves the league locked.
class LeagueLock {
 public:
  LeagueLock() = default;
  LeagueLock(int fd, std::string path);
  ~LeagueLock();
  LeagueLock(LeagueLock&& other) noexcept;
  LeagueLock& operator=(LeagueLock&& other) noexcept;
  LeagueLock(const LeagueLock&) = delete;
  LeagueLock& operator=(const LeagueLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // The league file itself, locked too: its other names (hard links) share no lock file.
  void hold_file(int fd) { file_fd_ = fd; }

 private:
  void release();
  int fd_ = -1;
  int file_fd_ = -1;
  std::string path_;
};

class DiskStore : public FileStore {
 public:
  // Works in `directory` through `calls`, which outlive the store.
  explicit DiskStore(std::string directory, SystemCalls& calls = system_calls())
      : directory_(std::move(directory)), calls_(&calls) {}
  FileRead read(const std::string& name) override;
  void replace(const std::string& name, std::string_view bytes) override;
  void replace_keeping_old(const std::string& name, std::string_view bytes) override;
  std::string backup_name(const std::string& name) override;

  // Locks the file `name` against every other FAIRWICK (NAME.fairwick-lock beside it, holding
  // the process number). Throws LeagueInUse. Where no lock file can be made (a read-only
  // directory, where nothing can be saved either) the lock returned is not held.
  LeagueLock lock(const std::string& name);
  // Removes what a save of `name` that was cut short left behind (NAME.fairwick-new-XXXXXX,
  // NAME.fairwick-old-XXXXXX, and in NAME.history/ an entry's name followed by
  // .fairwick-new-XXXXXX). Only with the lock held.
  void remove_leftovers(const std::string& name);

  // From now on each save keeps the file it replaces in NAME.history/ (storage/history.hpp). A
  // save goes on when that cannot be done; history_problem() then says why.
  void keep_history();
  // As keep_history, but a save whose old file cannot be kept fails, leaving the file as it was.
  void require_history();
  // Why a save could not keep the file it replaced, or could not prune the history; empty when
  // every save could.
  const std::string& history_problem() const { return history_problem_; }
  // The name in NAME.history/ that the last save kept the old file under; empty for none.
  const std::string& last_kept() const { return last_kept_; }
  // Keeps `bytes` (a league in its file's form) in NAME.history/ as a league saved now would be
  // kept, and returns the name it is kept under there. Throws Failure when it cannot be kept.
  std::string keep_in_history_as(const std::string& name, std::string_view bytes);
  // The names of the files in NAME.history/; none when there is no such folder. Throws Failure
  // when it is there but cannot be read, or is a symbolic link that is not followed.
  std::vector<std::string> history_names(const std::string& name) const;
  // The file `entry` in NAME.history/ as it is there, a symbolic link not followed. Throws
  // Failure as history_names.
  KeptFile read_kept(const std::string& name, const std::string& entry);
  // Keeps the regular file `file` (a complete league file beside NAME) in NAME.history/ as the
  // league kept last, named by when it was written, and prunes the history to the newest 52;
  // returns the entry's name. It is kept by a hard link where the file system allows, so
  // `file` is afterwards replaced or removed, never written in place. Throws Failure when it
  // cannot be kept; a history that cannot be pruned shows in history_problem(). Only with the
  // lock held.
  std::string keep_in_history(const std::string& name, const std::string& file);

 private:
  struct History {
    bool required = false;
  };
  void save(const std::string& name, std::string_view bytes, bool keep_old);
  std::string history_folder(const std::string& name, bool create) const;
  std::string keep_entry(const std::string& name, const std::string& source, std::time_t written);
  void prune_history(const std::string& name, const std::string& just_made);
  std::string path(const std::string& name) const;
  std::string directory_;
  SystemCalls* calls_;
  std::optional<History> history_;
  std::string history_problem_;
  std::string last_kept_;
};

// The directory a file lives in: "." for a bare name.
std::string directory_of(const std::string& path);
// Puts the directory's entries on the disk; true also when it cannot be opened to sync it, false
// with errno set when the sync fails.
bool sync_directory(SystemCalls& sys, const std::string& dir);

// What a signal that ends the program calls: removes the files of a save in progress (its copy
// into the history too) and the lock file. Async-signal-safe.
void remove_unfinished_save() noexcept;

}  // namespace fairwick::league
