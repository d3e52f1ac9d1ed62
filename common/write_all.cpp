/*
 * Loops over write(), turning to poll() only when the descriptor is full, until no bytes remain or
 * an error ends it.
 */
#include "common/write_all.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace fairwick {

int write_all(int fd, const char* data, std::size_t size, int wait_ms) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    pollfd pfd{fd, POLLOUT, 0};
    // The wait starts afresh at each poll, so it limits one stall, not the whole call.
    const int ready = ::poll(&pfd, 1, wait_ms);
    if (ready < 0 && errno != EINTR) return errno;
    if (ready == 0) return ETIMEDOUT;
    // With POLLOUT set, even beside POLLHUP, the next write() decides.
    if (ready > 0 && (pfd.revents & POLLOUT) == 0) {
      if (pfd.revents & POLLNVAL) return EBADF;
      return (pfd.revents & POLLHUP) ? EPIPE : EIO;
    }
  }
  return 0;
}

}  // namespace fairwick
