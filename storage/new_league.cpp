#include "storage/new_league.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "new_league_bytes.hpp"
#include "storage/files.hpp"

namespace fairwick::league {

std::string_view new_league_template() {
  return {static_cast<const char*>(built_in::new_league_bytes), built_in::new_league_size};
}

void create_league_file(const std::string& path, std::string_view bytes, SystemCalls& sys) {
  // With O_EXCL the name is ours or the open fails, also for a link, whatever it leads to.
  const int fd =
      sys.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) throw LeagueFileExists(path);
    throw Failure("cannot create " + path + ": " + std::strerror(errno));
  }
  struct stat made {};
  const bool known = sys.fstat(fd, &made) == 0;
  int err = sys.write_all(fd, bytes.data(), bytes.size());
  if (err == 0 && sys.fsync(fd) != 0) err = errno;
  if (sys.close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && !sync_directory(sys, directory_of(path))) err = errno;
  if (err == 0) return;
  // A league file that may be short is no league file; remove it, if the name is still the file
  // made here.
  struct stat named {};
  if (known && sys.lstat(path.c_str(), &named) == 0 && named.st_ino == made.st_ino &&
      named.st_dev == made.st_dev) {
    sys.unlink(path.c_str());
  }
  throw Failure("cannot write " + path + ": " + std::strerror(err));
}

}  // namespace fairwick::league
