// The system calls through which the league's files are looked at, opened, written and replaced.
// A DiskStore makes every call that can fail a save through this seam, so that a test can make
// any one of them fail.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace fairwick::league {

// Each does what the system call of its name does, errno included.
class SystemCalls {
 public:
  SystemCalls() = default;
  virtual ~SystemCalls() = default;
  SystemCalls(const SystemCalls&) = delete;
  SystemCalls& operator=(const SystemCalls&) = delete;

  virtual int open(const char* path, int flags, mode_t mode = 0);
  virtual int make_temporary(char* name_template);  // mkstemp
  // All `size` bytes: 0 or the error, as fairwick::write_all.
  virtual int write_all(int fd, const char* data, std::size_t size);
  virtual int fsync(int fd);
  virtual int link(const char* target, const char* name);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
  virtual int faccessat(int dir_fd, const char* path, int mode, int flags);
  virtual int stat(const char* path, struct stat* info);
  virtual int lstat(const char* path, struct stat* info);
  virtual int fstat(int fd, struct stat* info);
  virtual int fchmod(int fd, mode_t mode);
  virtual ssize_t read(int fd, void* buffer, std::size_t size);
  virtual int close(int fd);
  virtual int mkdir(const char* path, mode_t mode);
  virtual DIR* opendir(const char* path);
};

// The calls as the system makes them.
SystemCalls& system_calls();

}  // namespace fairwick::league
