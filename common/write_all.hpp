// Writing a whole buffer to a file descriptor: the one loop shared by the terminal, the printer
// and the league file.
#pragma once

#include <cstddef>

namespace fairwick {

// Writes the `size` bytes at `data` to `fd`. When the descriptor takes nothing for now (EAGAIN),
// waits for it with poll() for at most `wait_ms` milliseconds (-1: for as long as it takes).
// Returns 0 when everything was written, otherwise the error that stopped it: ETIMEDOUT when the
// wait ran out, EPIPE or EIO when the other end went away. Async-signal-safe.
int write_all(int fd, const char* data, std::size_t size, int wait_ms = -1);

}  // namespace fairwick
