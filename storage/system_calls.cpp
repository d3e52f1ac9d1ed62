/*
 * Hands the calls on to the system, so that results and errno reach the caller as they were set;
 * write_all goes to the program's shared helper instead. The `::` before a name matters: without
 * it a member such as fsync would find itself and recurse. The members are virtual, so a subclass
 * can make one call fail and inherit the others.
 */
#include "storage/system_calls.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/write_all.hpp"

namespace fairwick::league {

int SystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// mkstemp writes the chosen name over the template's trailing XXXXXX, so the caller must pass a
// writable buffer.
int SystemCalls::make_temporary(char* name_template) { return ::mkstemp(name_template); }

int SystemCalls::write_all(int fd, const char* data, std::size_t size) {
  return fairwick::write_all(fd, data, size);
}

int SystemCalls::fsync(int fd) { return ::fsync(fd); }

int SystemCalls::link(const char* target, const char* name) { return ::link(target, name); }

int SystemCalls::rename(const char* from, const char* to) { return ::rename(from, to); }

int SystemCalls::unlink(const char* path) { return ::unlink(path); }

int SystemCalls::faccessat(int dir_fd, const char* path, int mode, int flags) {
  return ::faccessat(dir_fd, path, mode, flags);
}

int SystemCalls::stat(const char* path, struct stat* info) { return ::stat(path, info); }

int SystemCalls::lstat(const char* path, struct stat* info) { return ::lstat(path, info); }

int SystemCalls::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }

int SystemCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

int SystemCalls::close(int fd) { return ::close(fd); }

int SystemCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

DIR* SystemCalls::opendir(const char* path) { return ::opendir(path); }

SystemCalls& system_calls() {
  // Built at the first call; later calls return the same object.
  static SystemCalls calls;
  return calls;
}

}  // namespace fairwick::league
