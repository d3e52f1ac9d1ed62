#include "storage/system_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/write_all.hpp"

namespace fairwick::league {

int SystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int SystemCalls::make_temporary(char* name_template) { return ::mkstemp(name_template); }

int SystemCalls::write_all(int fd, const char* data, std::size_t size) {
  return fairwick::write_all(fd, data, size);
}

int SystemCalls::fsync(int fd) { return ::fsync(fd); }

int SystemCalls::link(const char* target, const char* name) { return ::link(target, name); }

int SystemCalls::rename(const char* from, const char* to) { return ::rename(from, to); }

int SystemCalls::unlink(const char* path) { return ::unlink(path); }

SystemCalls& system_calls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace fairwick::league
