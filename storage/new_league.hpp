// A new league file: the empty league that a new league is started from, written where no
// league file is yet.
#pragma once

#include <string>
#include <string_view>

#include "common/failure.hpp"
#include "storage/system_calls.hpp"

namespace fairwick::league {

// The bytes of examples/new/LEAGDAT, built in: settings lines of a league without players.
std::string_view new_league_template();

// There is something under the name already: a file, a directory, a link (also one that leads
// nowhere). It is left as it is.
struct LeagueFileExists : Failure {
  explicit LeagueFileExists(const std::string& path) : Failure(path + " exists already") {}
};

// Writes `bytes` as the new file `path` and puts the file and its name on the disk before it
// returns. Never replaces or follows anything there: throws LeagueFileExists. Throws Failure
// when the file cannot be made or written whole; what it made is then removed again. Makes its
// calls through `sys`, as a DiskStore does.
void create_league_file(const std::string& path, std::string_view bytes, SystemCalls& sys = system_calls());

}  // namespace fairwick::league
