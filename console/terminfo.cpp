/*
 * Finds the compiled terminfo entry of a terminal type on disk and decides from its bytes whether
 * a repeat sequence may be used. terminfo_entry builds candidate paths and returns the first file
 * that yields bytes; has_ansi_repeat walks the sections of such bytes through short_at. A missing
 * entry comes back as "", which the check then answers with false, so the two can be chained
 * without a test in between.
 */
#include "console/terminfo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace fairwick::console {

namespace {

constexpr int legacy_magic = 0432;        // numbers of 16 bits
constexpr int extended_magic = 01036;     // numbers of 32 bits
constexpr std::size_t repeat_char = 121;  // the index of "rep" among the string capabilities

// Little-endian and signed: FF FF gives -1, the same as a read past the end, so callers need one
// test for negative values.
int short_at(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) return -1;
  const int v = static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
  return v >= 0x8000 ? v - 0x10000 : v;
}

// Read with plain system calls: at the start nothing else needs the C library's streams.
std::string read_small_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string bytes;
  char buf[4096];
  // The limit is tested before each read, so the result can pass 65536 by less than one buffer.
  while (bytes.size() < 65536) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

bool has_ansi_repeat(std::string_view b) {
  const int magic = short_at(b, 0);
  if (magic != legacy_magic && magic != extended_magic) return false;
  const int names = short_at(b, 2), bools = short_at(b, 4), numbers = short_at(b, 6),
            strings = short_at(b, 8);
  const int table = short_at(b, 10);
  if (names < 0 || bools < 0 || numbers < 0 || strings < 0 || table < 0) return false;
  // The string count must exceed 121, or the offset read below would come from the string table
  // instead.
  if (static_cast<std::size_t>(strings) <= repeat_char) return false;
  std::size_t at = 12 + static_cast<std::size_t>(names) + static_cast<std::size_t>(bools);
  // With 20 bytes of names and 37 flags, 12 + 57 = 69 is moved up to 70.
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(numbers) * (magic == extended_magic ? 4 : 2);
  const int offset = short_at(b, at + 2 * repeat_char);
  const std::size_t table_at = at + 2 * static_cast<std::size_t>(strings);
  // A negative offset marks a capability the entry lacks. Checking the table's end as well keeps
  // the substr below within the bytes.
  if (offset < 0 || offset >= table || table_at + static_cast<std::size_t>(table) > b.size()) return false;
  const std::string_view rest = b.substr(table_at + static_cast<std::size_t>(offset));
  const std::string_view value = rest.substr(0, rest.find('\0'));
  // Compared literally, so a differently written equivalent counts as no. The count sent is one
  // less than the run: five x's become x and CSI 4 b.
  return value == "%p1%c\x1b[%p2%{1}%-%db";
}

std::string terminfo_entry(const std::string& term) {
  // A slash or a dot name would lead the path out of the directories searched.
  if (term.empty() || term.find('/') != std::string::npos || term == "." || term == "..") return "";
  std::vector<std::string> dirs;
  if (const char* d = std::getenv("TERMINFO"); d != nullptr && *d != '\0') dirs.emplace_back(d);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    dirs.push_back(std::string(home) + "/.terminfo");
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest = list;
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      // An empty element stands for the system directories: "/a::/b" searches /a, those three,
      // then /b.
      if (dir.empty()) {
        dirs.insert(dirs.end(), system.begin(), system.end());
      } else {
        dirs.emplace_back(dir);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  } else {
    dirs.insert(dirs.end(), system.begin(), system.end());
  }
  constexpr char digits[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  // Entries lie under their first letter or its hex code: "xterm" is tried in x, then in 78. The
  // unsigned byte keeps both digit indexes within 0 to 15.
  const char hex[3] = {digits[first >> 4], digits[first & 15], '\0'};
  for (const std::string& dir : dirs) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      std::string path = dir;
      path += '/';
      path += sub;
      path += '/';
      path += term;
      std::string bytes = read_small_file(path);
      if (!bytes.empty()) return bytes;
    }
  }
  return "";
}

}  // namespace fairwick::console
