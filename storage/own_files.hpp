// The files that belong to a league beside its file: the league file, its backups, the journal
// of unsaved changes, the lock, the files of a save in progress and the history folder with
// what it holds. What the command line writes never goes over one of them.
#pragma once

#include <optional>
#include <string>

namespace fairwick::league {

// Whether writing to `path` would write over one of the league's own files, the league being
// `league_name` in `league_dir`: by its name (after symbolic links), or as the same file under
// another name (a hard link). Says what the file is ("is the league file itself" ...); none
// when `path` is no file of the league's.
std::optional<std::string> league_own_file(const std::string& league_dir, const std::string& league_name,
                                           const std::string& path);

}  // namespace fairwick::league
