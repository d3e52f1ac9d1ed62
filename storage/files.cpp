#include "storage/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "storage/history.hpp"

namespace fairwick::league {

namespace {

// No league file comes near this; anything larger is not one and is not read further.
constexpr std::size_t max_file_size = 64U << 20;

// The names FAIRWICK gives its own files beside the league file. Nothing else makes them, so
// they can be swept away at start-up once the lock is held.
constexpr std::string_view new_infix = ".fairwick-new-";
constexpr std::string_view old_infix = ".fairwick-old-";
constexpr std::string_view lock_suffix = ".fairwick-lock";
constexpr std::string_view temp_letters = "XXXXXX";
constexpr int max_backups = 999;
// The highest number a kept league's name can have: nine digits.
constexpr long max_order = 999999999;

std::string describe(int err) { return std::strerror(err); }

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Paths a signal handler removes: the temporary file and the old file's extra name of a save
// in progress, a copy into the history on its way, and the lock file. A slot is filled before
// it is marked in use.
enum Slot { temp_slot, keep_slot, history_slot, lock_slot, slot_count };
constexpr std::size_t slot_size = 4352;
char g_paths[slot_count][slot_size];
volatile std::sig_atomic_t g_in_use[slot_count] = {};

void remember(Slot slot, const std::string& path) {
  g_in_use[slot] = 0;
  if (path.size() >= slot_size) return;
  std::memcpy(g_paths[slot], path.c_str(), path.size() + 1);
  g_in_use[slot] = 1;
}

void forget(Slot slot) { g_in_use[slot] = 0; }

bool link_refused(int err) {
  return err == EPERM || err == EXDEV || err == EMLINK || err == EOPNOTSUPP || err == ENOSYS;
}

const char* kind_of(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// Copies the regular file `from` to the new file `to` (never one that exists), durable before
// it returns, with the time it was written, as a link would have it. Returns 0 or the error; a
// failed copy leaves no `to`.
int copy_file(SystemCalls& sys, const std::string& from, const std::string& to) {
  const int in = sys.open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) return errno;
  FdCloser in_closer(in);
  struct stat info {};
  if (sys.fstat(in, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  const int out = sys.open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return errno;
  FdCloser out_closer(out);
  const auto fail = [&](int err) {
    sys.unlink(to.c_str());
    return err;
  };
  if (sys.fchmod(out, info.st_mode & 07777) != 0) return fail(errno);
  char buf[65536];
  for (;;) {
    const ssize_t n = sys.read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    if (const int err = sys.write_all(out, buf, static_cast<std::size_t>(n))) return fail(err);
  }
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  ::futimens(out, times);  // the copy is the same league without it
  if (sys.fsync(out) != 0) return fail(errno);
  if (sys.close(out_closer.release()) != 0) return fail(errno);
  return 0;
}

// A second name for the old file: a hard link, or a copy where links are refused. Returns 0 or
// the error.
int keep_as(SystemCalls& sys, const std::string& target, const std::string& name) {
  const int linked = sys.link(target.c_str(), name.c_str()) == 0 ? 0 : errno;
  return link_refused(linked) ? copy_file(sys, target, name) : linked;
}

// The league file as it really lives: a symbolic link is followed to the file it names. Where
// the name cannot be looked at, it is taken as it stands and `error` (if given) tells why.
std::string resolved(SystemCalls& sys, const std::string& path, int* error = nullptr) {
  struct stat link_info {};
  if (sys.lstat(path.c_str(), &link_info) != 0) {
    if (error != nullptr && errno != ENOENT) *error = errno;
    return path;
  }
  if (S_ISLNK(link_info.st_mode)) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) != nullptr) return real;
  }
  return path;
}

// Reads the open file to its end into `result`.
void read_to_end(SystemCalls& sys, int fd, FileRead& result) {
  result.exists = true;
  char buf[65536];
  for (;;) {
    const ssize_t n = sys.read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.complete = false;
      result.error = describe(errno);
      break;
    }
    if (n == 0) break;
    result.bytes.append(buf, static_cast<std::size_t>(n));
    if (result.bytes.size() > max_file_size) {
      result.complete = false;
      result.error = "file too large";
      break;
    }
  }
}

// The six letters and digits that make a temporary name unique.
bool temp_letters_form(std::string_view text) {
  return text.size() == temp_letters.size() && std::all_of(text.begin(), text.end(), [](char ch) {
           return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
         });
}

// The names in the directory `dir`. Throws Failure with the reason when it cannot be read.
std::vector<std::string> names_in(SystemCalls& sys, const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = sys.opendir(dir.c_str());
  if (d == nullptr) throw Failure(describe(errno));
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(d);
    if (entry == nullptr) break;
    const std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") names.emplace_back(entry_name);
  }
  const int err = errno;
  ::closedir(d);
  if (err != 0) throw Failure(describe(err));
  return names;
}

}  // namespace

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool sync_directory(SystemCalls& sys, const std::string& dir) {
  const int fd = sys.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // a directory that cannot be opened cannot be synced either
  const bool ok = sys.fsync(fd) == 0;
  const int err = errno;
  sys.close(fd);
  errno = err;
  return ok;
}

LeagueInUse::LeagueInUse(const std::string& name, long pid_in)
    : Failure(name + " is already open in FAIRWICK" +
              (pid_in > 0 ? " (process " + std::to_string(pid_in) + ")" : std::string())),
      pid(pid_in) {}

void remove_unfinished_save() noexcept {
  for (int slot = 0; slot < slot_count; ++slot) {
    if (g_in_use[slot]) {
      g_in_use[slot] = 0;
      ::unlink(g_paths[slot]);
    }
  }
}

LeagueLock::LeagueLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

LeagueLock::~LeagueLock() { release(); }

LeagueLock::LeagueLock(LeagueLock&& other) noexcept
    : fd_(other.fd_), file_fd_(other.file_fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
  other.file_fd_ = -1;
}

LeagueLock& LeagueLock::operator=(LeagueLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    file_fd_ = other.file_fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.file_fd_ = -1;
  }
  return *this;
}

void LeagueLock::release() {
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = -1;
  if (fd_ < 0) return;
  forget(lock_slot);
  // Removed while still held: a FAIRWICK that opened it meanwhile sees that it is gone.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

std::string DiskStore::path(const std::string& name) const {
  return directory_.empty() || directory_ == "." ? name : directory_ + "/" + name;
}

FileRead DiskStore::read(const std::string& name) {
  FileRead result;
  const std::string file = path(name);
  struct stat info {};
  if (calls_->stat(file.c_str(), &info) != 0) {
    result.exists = errno != ENOENT;
    result.complete = false;
    result.error = describe(errno);
    return result;
  }
  // A FIFO or a device would block the open or the read for good.
  if (!S_ISREG(info.st_mode)) throw NotARegularFile(name, kind_of(info.st_mode));
  const int fd = calls_->open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    result.exists = errno != ENOENT;
    result.complete = false;
    result.error = describe(errno);
    return result;
  }
  FdCloser closer(fd);
  if (calls_->fstat(fd, &info) == 0 && !S_ISREG(info.st_mode))
    throw NotARegularFile(name, kind_of(info.st_mode));
  read_to_end(*calls_, fd, result);
  return result;
}

void DiskStore::replace(const std::string& name, std::string_view bytes) { save(name, bytes, false); }

void DiskStore::replace_keeping_old(const std::string& name, std::string_view bytes) {
  save(name, bytes, true);
}

std::string DiskStore::backup_name(const std::string& name) {
  for (int n = 1; n <= max_backups; ++n) {
    std::string candidate = name + ".BAK";
    if (n > 1) candidate += "." + std::to_string(n);
    struct stat info {};
    if (calls_->lstat(path(candidate).c_str(), &info) != 0 && errno == ENOENT) return candidate;
  }
  return name + ".BAK." + std::to_string(max_backups + 1);
}

// The new file is written beside the old one and renamed over it only when it is complete and on
// the disk. Until the directory is on the disk too, the old file keeps a second name, so that a
// failure there can still put it back.
void DiskStore::save(const std::string& name, std::string_view bytes, bool keep_old) {
  SystemCalls& sys = *calls_;
  int unresolved = 0;
  const std::string target = resolved(sys, path(name), &unresolved);
  if (unresolved != 0) throw Failure("cannot write " + name + ": " + describe(unresolved));
  const std::string dir = directory_of(target);

  // A league file its owner made read-only is not replaced behind his back.
  if (sys.faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM)) {
    throw Failure("cannot write " + name + ": " + describe(errno));
  }
  std::string temp = target + std::string(new_infix) + std::string(temp_letters);
  const int fd = sys.make_temporary(temp.data());
  if (fd < 0) throw Failure("cannot create a new " + name + ": " + describe(errno));
  remember(temp_slot, temp);
  FdCloser closer(fd);
  std::string keep;    // the old file's second name, once made
  std::string backup;  // the backup made by this save
  std::string kept;    // the old file's name in the history, once made
  last_kept_.clear();
  const auto fail_with = [&](const std::string& why) {
    if (!kept.empty()) sys.unlink(kept.c_str());
    if (const int still_open = closer.release(); still_open >= 0) sys.close(still_open);
    if (!temp.empty()) sys.unlink(temp.c_str());
    forget(temp_slot);
    if (!keep.empty()) sys.unlink(keep.c_str());
    forget(keep_slot);
    if (!backup.empty()) sys.unlink(backup.c_str());
    throw Failure(why);
  };
  const auto fail = [&](const std::string& what, int err) { fail_with(what + ": " + describe(err)); };

  struct stat old_info {};
  const bool looked = sys.stat(target.c_str(), &old_info) == 0;
  const int look_error = looked ? 0 : errno;
  const bool old_regular = looked && S_ISREG(old_info.st_mode);
  // A link that leads nowhere readable (a loop) is kept as it is, like a file.
  bool had_old = old_regular;
  if (!old_regular) {
    struct stat link_info {};
    if (sys.lstat(target.c_str(), &link_info) == 0) {
      had_old = S_ISLNK(link_info.st_mode);
    } else if (errno != ENOENT) {
      fail("cannot write " + name, errno);
    }
    // A file that is there but cannot be looked at would lose its permissions and its backup.
    if (!had_old && look_error != 0 && look_error != ENOENT) fail("cannot write " + name, look_error);
  }
  mode_t mode = 0644;
  if (old_regular) {
    mode = old_info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (sys.fchmod(fd, mode) != 0) fail("cannot set the permissions of a new " + name, errno);

  int err = sys.write_all(fd, bytes.data(), bytes.size());
  if (err != 0) fail("cannot write " + name, err);
  if (sys.fsync(fd) != 0) fail("cannot write " + name + " to the disk", errno);
  if (sys.close(closer.release()) != 0) fail("cannot write " + name, errno);

  if (had_old && keep_old) {
    for (int n = 1;; ++n) {
      const std::string candidate = backup_name(name);
      err = keep_as(sys, target, path(candidate));
      if (err == 0) {
        backup = path(candidate);
        break;
      }
      // Taken meanwhile: the next free name.
      if (err != EEXIST || n == max_backups) {
        std::string what = "cannot keep " + name;
        what.append(" as ").append(candidate);
        fail(what, err);
      }
    }
  }
  if (had_old) {
    keep = temp;
    keep.replace(keep.size() - temp_letters.size() - new_infix.size(), new_infix.size(), old_infix);
    sys.unlink(keep.c_str());
    remember(keep_slot, keep);
    err = keep_as(sys, target, keep);
    if (err != 0) {
      keep.clear();
      fail("cannot keep the old " + name + " while saving", err);
    }
  }
  // Kept before the rename, so that a save cut short after it has lost nothing.
  if (old_regular && history_) {
    try {
      kept = keep_entry(name, keep, old_info.st_mtime);
    } catch (const Failure& e) {
      const std::string why =
          "cannot keep the old " + name + " in " + history_folder_name(name) + "/: " + e.what();
      if (history_->required) fail_with(why);
      history_problem_ = why;
    }
  }

  if (sys.rename(temp.c_str(), target.c_str()) != 0) {
    fail("cannot replace " + name, errno);
  }
  forget(temp_slot);

  // The rename reaches the disk only with the directory; if that fails, the old file goes back.
  if (!sync_directory(sys, dir)) {
    err = errno;
    if (had_old ? sys.rename(keep.c_str(), target.c_str()) == 0 : sys.unlink(target.c_str()) == 0) {
      keep.clear();
      temp.clear();
      sync_directory(sys, dir);
      fail("cannot write " + name + " to the disk", err);
    }
    // The new file stays where it is: better than none.
  }
  if (!keep.empty()) sys.unlink(keep.c_str());
  forget(keep_slot);
  if (!kept.empty()) {
    last_kept_ = kept.substr(kept.rfind('/') + 1);
    prune_history(name, last_kept_);
  }
}

// Written beside the league file first, so that the history gets it by the same link or copy as
// a league replaced by a save, named by now as the time it was written.
std::string DiskStore::keep_in_history_as(const std::string& name, std::string_view bytes) {
  SystemCalls& sys = *calls_;
  if (!history_) history_ = History{};
  std::string temp = path(name) + std::string(new_infix) + std::string(temp_letters);
  const int fd = sys.make_temporary(temp.data());
  if (fd < 0) throw Failure("cannot keep a league in " + history_folder_name(name) + "/: " + describe(errno));
  remember(temp_slot, temp);
  FdCloser closer(fd);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int err = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  if (err == 0) err = sys.write_all(fd, bytes.data(), bytes.size());
  if (err == 0 && sys.fsync(fd) != 0) err = errno;
  if (::close(closer.release()) != 0 && err == 0) err = errno;
  std::string kept;
  std::string failed;
  if (err == 0) {
    try {
      kept = keep_in_history(name, temp.substr(temp.rfind('/') + 1));
    } catch (const Failure& e) {
      failed = e.what();
    }
  }
  sys.unlink(temp.c_str());
  forget(temp_slot);
  if (err != 0) throw Failure("cannot keep a league in " + history_folder_name(name) + "/: " + describe(err));
  if (!failed.empty()) throw Failure(failed);
  return kept;
}

void DiskStore::keep_history() {
  if (!history_) history_ = History{};
}

void DiskStore::require_history() {
  if (!history_) history_ = History{};
  history_->required = true;
}

// NAME.history/ as a path to work in; "" when there is none and `create` is false. A symbolic
// link in its place is followed only when the user who runs FAIRWICK made it, or the owner of
// the league's directory, who could have put the folder anywhere anyway: someone who moved the
// history elsewhere means it. A link that anyone else made is not followed. Throws Failure with
// the reason when it cannot be used.
std::string DiskStore::history_folder(const std::string& name, bool create) const {
  std::string folder = path(history_folder_name(name));
  struct stat info {};
  if (calls_->lstat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT) throw Failure(describe(errno));
    if (!create) return {};
    if (calls_->mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) throw Failure(describe(errno));
    if (calls_->lstat(folder.c_str(), &info) != 0) throw Failure(describe(errno));
  }
  if (S_ISDIR(info.st_mode)) return folder;
  if (!S_ISLNK(info.st_mode)) throw Failure(describe(ENOTDIR));
  struct stat dir_info {};
  const bool owners = info.st_uid == ::geteuid() ||
                      (calls_->stat(directory_.empty() ? "." : directory_.c_str(), &dir_info) == 0 &&
                       dir_info.st_uid == info.st_uid);
  if (!owners) throw Failure("it is a symbolic link that another user made, and is not followed");
  struct stat target {};
  if (calls_->stat(folder.c_str(), &target) != 0)
    throw Failure("it is a symbolic link that leads nowhere: " + describe(errno));
  if (!S_ISDIR(target.st_mode)) throw Failure(describe(ENOTDIR));
  return folder;
}

std::vector<std::string> DiskStore::history_names(const std::string& name) const {
  try {
    const std::string folder = history_folder(name, false);
    return folder.empty() ? std::vector<std::string>{} : names_in(*calls_, folder);
  } catch (const Failure& e) {
    throw Failure("cannot read " + history_folder_name(name) + "/: " + e.what());
  }
}

KeptFile DiskStore::read_kept(const std::string& name, const std::string& entry) {
  std::string folder;
  try {
    folder = history_folder(name, false);
  } catch (const Failure& e) {
    throw Failure("cannot read " + history_folder_name(name) + "/: " + e.what());
  }
  KeptFile kept;
  const std::string file = folder + "/" + entry;
  struct stat info {};
  if (folder.empty() || calls_->lstat(file.c_str(), &info) != 0) {
    kept.file.complete = false;
    kept.file.error = describe(folder.empty() ? ENOENT : errno);
    return kept;
  }
  if (!S_ISREG(info.st_mode)) {
    kept.not_a_file = kind_of(info.st_mode);
    return kept;
  }
  const int fd = calls_->open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    kept.file.exists = errno != ENOENT;
    kept.file.complete = false;
    kept.file.error = describe(errno);
    return kept;
  }
  FdCloser closer(fd);
  if (calls_->fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    kept.not_a_file = kind_of(info.st_mode);
    return kept;
  }
  kept.written = info.st_mtime;
  read_to_end(*calls_, fd, kept.file);
  return kept;
}

// A hard link where the file system allows, else a complete copy that takes the name only when
// it is on the disk. A name taken meanwhile moves on to the next number.
std::string DiskStore::keep_entry(const std::string& name, const std::string& source, std::time_t written) {
  SystemCalls& sys = *calls_;
  const std::string folder = history_folder(name, true);
  long order = next_order(name, names_in(sys, folder));
  for (int attempt = 1; attempt <= max_backups; ++attempt, ++order) {
    if (order > max_order) throw Failure(describe(EOVERFLOW));
    std::string entry = folder + "/" + history_entry_name(name, order, written);
    int err = sys.link(source.c_str(), entry.c_str()) == 0 ? 0 : errno;
    if (link_refused(err)) {
      const std::string copy = entry + std::string(new_infix) + std::string(temp_letters);
      remember(history_slot, copy);
      sys.unlink(copy.c_str());
      err = copy_file(sys, source, copy);
      struct stat info {};
      if (err == 0 && sys.lstat(entry.c_str(), &info) == 0) err = EEXIST;
      if (err == 0 && sys.rename(copy.c_str(), entry.c_str()) != 0) err = errno;
      if (err != 0) sys.unlink(copy.c_str());
      forget(history_slot);
    }
    if (err == 0) {
      sync_directory(sys, folder);
      return entry;
    }
    if (err != EEXIST) throw Failure(describe(err));
  }
  throw Failure(describe(EEXIST));
}

std::string DiskStore::keep_in_history(const std::string& name, const std::string& file) {
  const std::string source = path(file);
  const std::string where = "cannot keep " + file + " in " + history_folder_name(name) + "/: ";
  struct stat info {};
  if (calls_->lstat(source.c_str(), &info) != 0) throw Failure(where + describe(errno));
  if (!S_ISREG(info.st_mode)) throw NotARegularFile(file, kind_of(info.st_mode));
  std::string kept;
  try {
    kept = keep_entry(name, source, info.st_mtime);
  } catch (const Failure& e) {
    throw Failure(where + e.what());
  }
  std::string entry = kept.substr(kept.rfind('/') + 1);
  prune_history(name, entry);
  return entry;
}

// Only what the history kept goes: a regular file with an entry's name that holds a complete
// league. The entry just made stays, whatever its name says.
void DiskStore::prune_history(const std::string& name, const std::string& just_made) {
  std::vector<std::string> gone;
  std::string folder;
  try {
    gone = beyond_kept(kept_leagues_of(*this, name), just_made);
    folder = history_folder(name, false);
  } catch (const Failure& e) {
    history_problem_ = e.what();
    return;
  }
  for (const std::string& old : gone) {
    std::string file = folder;
    file.append("/").append(old);
    struct stat info {};
    if (calls_->lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (calls_->unlink(file.c_str()) != 0) {
      history_problem_ = "cannot remove the old " + file + ": " + describe(errno);
    }
  }
}

namespace {

// Each FAIRWICK holds a shared lock of one byte past the end of the league file, at an offset
// that tells its process number; a lock held by another open file shows who has it. Locks of an
// open file, unlike a process's, outlive the closing of other descriptors of the same file.
constexpr off_t holder_base = off_t{1} << 40;

// Returns the process number of another FAIRWICK on this file (-1 when it cannot be told), or 0.
long lock_file_itself(SystemCalls& sys, const std::string& target, LeagueLock& held) {
  struct stat named {};
  if (::stat(target.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return 0;  // opening a device may act
  const int fd = sys.open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return 0;
  }
  held.hold_file(fd);
  struct flock mine {};
  mine.l_type = F_RDLCK;
  mine.l_whence = SEEK_SET;
  mine.l_start = holder_base + ::getpid();
  mine.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &mine) != 0) return 0;  // a file system without such locks
  struct flock other {};
  other.l_type = F_WRLCK;
  other.l_whence = SEEK_SET;
  other.l_start = holder_base;
  other.l_len = 0;
  if (::fcntl(fd, F_OFD_GETLK, &other) != 0 || other.l_type == F_UNLCK) return 0;
  return other.l_start > holder_base ? static_cast<long>(other.l_start - holder_base) : -1;
}

}  // namespace

LeagueLock DiskStore::lock(const std::string& name) {
  // Beside the file as it really lives, so that two names of one league share the lock; but
  // never beside a device or the like that a link leads to.
  std::string target = resolved(*calls_, path(name));
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) target = path(name);
  const std::string lock_path = target + std::string(lock_suffix);
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd =
        calls_->open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) {
      if (errno == EACCES || errno == EROFS || errno == EPERM) return {};
      if (errno == EISDIR || errno == ELOOP) {
        // Not one of ours: no FAIRWICK makes a lock file a directory or a link.
        std::string what = "cannot lock ";
        what += name;
        what += ": ";
        what += lock_path;
        what += errno == EISDIR ? " is a directory" : " is a symbolic link";
        what += " in the way of the lock; it can be removed when no FAIRWICK is running";
        throw Failure(what);
      }
      throw Failure("cannot lock " + name + ": " + describe(errno));
    }
    FdCloser closer(fd);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &whole) != 0) {
      if (errno != EACCES && errno != EAGAIN) return {};  // a file system without locks
      struct flock holder = whole;
      if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type == F_UNLCK) continue;  // let go meanwhile
      long pid = holder.l_pid;
      if (pid <= 0) {  // not told by the system (a network file system): the number it wrote
        char text[32] = {};
        if (::pread(fd, text, sizeof text - 1, 0) > 0) pid = std::strtol(text, nullptr, 10);
      }
      throw LeagueInUse(name, pid);
    }
    // The holder before us may have removed the file as we opened it: then lock the new one.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(lock_path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      continue;
    }
    const std::string pid_text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const int ignored = calls_->write_all(fd, pid_text.data(), pid_text.size());
    }
    remember(lock_slot, lock_path);
    LeagueLock taken(closer.release(), lock_path);
    if (const long other = lock_file_itself(*calls_, target, taken); other != 0)
      throw LeagueInUse(name, other);
    return taken;
  }
  throw Failure("cannot lock " + name + ": it keeps changing");
}

void DiskStore::remove_leftovers(const std::string& name) {
  const std::string target = resolved(*calls_, path(name));
  const std::string dir = directory_of(target);
  const std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  DIR* d = calls_->opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* entry = ::readdir(d)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name.size() != base.size() + new_infix.size() + temp_letters.size()) continue;
    if (entry_name.substr(0, base.size()) != base) continue;
    const std::string_view infix = entry_name.substr(base.size(), new_infix.size());
    if (infix != new_infix && infix != old_infix) continue;
    if (!temp_letters_form(entry_name.substr(base.size() + new_infix.size()))) continue;
    const std::string leftover = dir + "/" + std::string(entry_name);
    struct stat info {};
    if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode)) calls_->unlink(leftover.c_str());
  }
  ::closedir(d);

  // A copy into the history cut short: an entry's name, then ".fairwick-new-" and six letters.
  try {
    const std::string folder = history_folder(name, false);
    if (folder.empty()) return;
    for (const std::string& entry_name : names_in(*calls_, folder)) {
      const std::size_t infix = entry_name.rfind(new_infix);
      if (infix == std::string::npos || !history_entry(name, std::string_view(entry_name).substr(0, infix)) ||
          !temp_letters_form(std::string_view(entry_name).substr(infix + new_infix.size())))
        continue;
      std::string leftover = folder;
      leftover.append("/").append(entry_name);
      struct stat info {};
      if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode)) calls_->unlink(leftover.c_str());
    }
  } catch (const Failure&) {
    // A history that cannot be read holds nothing to sweep that anyone could see.
  }
}

}  // namespace fairwick::league
