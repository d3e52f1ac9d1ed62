/*
 * Reads and replaces whole files by name, on disk or in a map. DiskStore writes a new file beside
 * the old one, flushes it and renames it over the target, so a failure before the rename leaves
 * the old file untouched. Read trouble comes back in FileRead, whereas a failed replace throws
 * Failure. MemoryStore follows the same contract and can be told to fail.
 */
#include "league/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/failure.hpp"

namespace fairwick::league {

namespace {

// No league file comes near this; anything larger is not one and is not read further.
constexpr std::size_t max_file_size = 64u << 20;

std::string describe(int err) { return std::strerror(err); }

// Closes the descriptor on every way out of a scope, exceptions included; release() hands it back
// to a caller that closes it itself.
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

}  // namespace

std::string DiskStore::path(const std::string& name) const {
  return directory_.empty() || directory_ == "." ? name : directory_ + "/" + name;
}

FileRead DiskStore::read(const std::string& name) {
  FileRead result;
  const int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only ENOENT means there is no file. One that exists but cannot be opened, for lack of
    // permission say, must not pass for a missing league.
    result.exists = errno != ENOENT;
    result.complete = false;
    result.error = describe(errno);
    return result;
  }
  FdCloser closer(fd);
  result.exists = true;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.complete = false;
      result.error = describe(errno);
      break;
    }
    if (n == 0) break;
    result.bytes.append(buf, static_cast<std::size_t>(n));
    // Tested after the append, so the result can pass the limit by at most one buffer.
    if (result.bytes.size() > max_file_size) {
      result.complete = false;
      result.error = "file too large";
      break;
    }
  }
  return result;
}

void DiskStore::replace(const std::string& name, std::string_view bytes) {
  std::string target = path(name);
  // A league file reached through a symbolic link is replaced where it really lives.
  struct stat link_info {};
  if (::lstat(target.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
    char real[PATH_MAX];
    if (::realpath(target.c_str(), real) != nullptr) target = real;
  }
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);

  // The temporary file must be in the target's own directory, because rename cannot cross file
  // systems.
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw Failure("cannot create a new " + name + ": " + describe(errno));
  FdCloser closer(fd);
  const auto fail = [&](const std::string& what) {
    // Saved first, since unlink may overwrite errno.
    const int err = errno;
    ::unlink(temp.c_str());
    throw Failure(what + " " + name + ": " + describe(err));
  };

  struct stat old_info {};
  mode_t mode = 0644;
  if (::stat(target.c_str(), &old_info) == 0) {
    // mkstemp creates the file readable by its owner only, so the old file's permissions are
    // carried over.
    mode = old_info.st_mode & 07777;
  } else {
    // umask can be read only by setting it, so it is put back at once. A mask of 022 gives a new
    // file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) fail("cannot set the permissions of");

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    // write may take only part of the data; the loop goes on from there.
    done += static_cast<std::size_t>(n);
  }
  // The contents must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (::fsync(fd) != 0) fail("cannot write");
  // Released before closing so that the destructor does not close the descriptor again; close
  // itself can report a write error.
  if (::close(closer.release()) != 0) fail("cannot write");
  if (::rename(temp.c_str(), target.c_str()) != 0) fail("cannot replace");

  // The rename itself reaches the disk only with the directory.
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure here is not reported, as the new file is already in place.
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

FileRead MemoryStore::read(const std::string& name) {
  FileRead result;
  const auto it = files.find(name);
  if (it == files.end()) {
    result.complete = false;
    return result;
  }
  result.exists = true;
  result.bytes = it->second;
  if (fail_read) {
    // Half the bytes remain, 50 of 100, as if the read had broken off.
    result.bytes.resize(result.bytes.size() / 2);
    result.complete = false;
    result.error = "read error";
  }
  return result;
}

void MemoryStore::replace(const std::string& name, std::string_view bytes) {
  if (fail_replace) throw Failure("cannot write " + name + ": disk full");
  files[name] = std::string(bytes);
}

}  // namespace fairwick::league
