// Work that must run in a process of its own: one that a signal ends, or one that gives up the
// super-user's rights.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace fairwick::testing {

// Runs `body` in a child process, which exits with 92 should `body` return, and gives how the
// child ended as waitpid tells it; -1 when it could not be started. `body` makes no gtest
// assertions: the child only does its work and ends.
inline int status_of_child(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    body();
    ::_exit(92);
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid ? status : -1;
}

// In a child: the far side of a pseudo-terminal of its own, for a console::Terminal that sets up
// the handlers of the signals that end the program. Without one the child exits with 90 or 91.
inline int own_terminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(90);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) ::_exit(91);
  return slave;
}

}  // namespace fairwick::testing
