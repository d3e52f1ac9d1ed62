// System calls that fail where a test tells them to: the n-th call of one kind from then on
// fails with a given error, or first runs an action (a signal, say) and is then made.
#pragma once

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "storage/system_calls.hpp"

namespace fairwick::testing {

class FailingCalls : public league::SystemCalls {
 public:
  enum class Call {
    open,
    make_temporary,
    write_all,
    fsync,
    link,
    rename,
    unlink,
    faccessat,
    stat,
    lstat,
    fstat,
    fchmod,
    read,
    close,
    mkdir,
    opendir
  };

  // The `nth` call of `call` after this one fails with `error`.
  void fail(Call call, int error, int nth = 1) { fault_ = Fault{call, nth, error, {}}; }
  // `action` runs just before the `nth` call of `call` after this one, which is then made.
  void interrupt(Call call, int nth, std::function<void()> action) {
    fault_ = Fault{call, nth, 0, std::move(action)};
  }

  int open(const char* path, int flags, mode_t mode) override {
    return fails(Call::open) ? -1 : SystemCalls::open(path, flags, mode);
  }
  int make_temporary(char* name_template) override {
    return fails(Call::make_temporary) ? -1 : SystemCalls::make_temporary(name_template);
  }
  int write_all(int fd, const char* data, std::size_t size) override {
    return fails(Call::write_all) ? errno : SystemCalls::write_all(fd, data, size);
  }
  int fsync(int fd) override { return fails(Call::fsync) ? -1 : SystemCalls::fsync(fd); }
  int link(const char* target, const char* name) override {
    return fails(Call::link) ? -1 : SystemCalls::link(target, name);
  }
  int rename(const char* from, const char* to) override {
    return fails(Call::rename) ? -1 : SystemCalls::rename(from, to);
  }
  int unlink(const char* path) override { return fails(Call::unlink) ? -1 : SystemCalls::unlink(path); }
  int faccessat(int dir_fd, const char* path, int mode, int flags) override {
    return fails(Call::faccessat) ? -1 : SystemCalls::faccessat(dir_fd, path, mode, flags);
  }
  int stat(const char* path, struct stat* info) override {
    return fails(Call::stat) ? -1 : SystemCalls::stat(path, info);
  }
  int lstat(const char* path, struct stat* info) override {
    return fails(Call::lstat) ? -1 : SystemCalls::lstat(path, info);
  }
  int fstat(int fd, struct stat* info) override {
    return fails(Call::fstat) ? -1 : SystemCalls::fstat(fd, info);
  }
  int fchmod(int fd, mode_t mode) override {
    return fails(Call::fchmod) ? -1 : SystemCalls::fchmod(fd, mode);
  }
  ssize_t read(int fd, void* buffer, std::size_t size) override {
    return fails(Call::read) ? -1 : SystemCalls::read(fd, buffer, size);
  }
  // A close that fails has still let go of the descriptor, as Linux's does.
  int close(int fd) override {
    if (!fails(Call::close)) return SystemCalls::close(fd);
    const int err = errno;
    SystemCalls::close(fd);
    errno = err;
    return -1;
  }
  int mkdir(const char* path, mode_t mode) override {
    return fails(Call::mkdir) ? -1 : SystemCalls::mkdir(path, mode);
  }
  DIR* opendir(const char* path) override {
    return fails(Call::opendir) ? nullptr : SystemCalls::opendir(path);
  }

 private:
  struct Fault {
    Call call;
    int countdown;
    int error;
    std::function<void()> action;
  };

  // Counts the call; true (with errno set) when it is the one that fails.
  bool fails(Call call) {
    if (!fault_ || fault_->call != call || --fault_->countdown != 0) return false;
    const Fault fault = std::move(*fault_);
    fault_.reset();
    if (fault.action) {
      fault.action();
      return false;
    }
    errno = fault.error;
    return true;
  }

  std::optional<Fault> fault_;
};

// A step of a save by the system call it makes: the `nth` of the save's calls of that kind.
struct SaveStep {
  const char* name;
  FailingCalls::Call call;
  int nth;
};

// Links refused, as on a file system without them: with `into`, only those whose new name holds
// it, else all.
class NoLinks : public FailingCalls {
 public:
  explicit NoLinks(std::string into = {}) : into_(std::move(into)) {}
  int link(const char* target, const char* name) override {
    if (!into_.empty() && std::string_view(name).find(into_) == std::string_view::npos)
      return FailingCalls::link(target, name);
    errno = EXDEV;
    return -1;
  }

 private:
  std::string into_;
};

}  // namespace fairwick::testing
