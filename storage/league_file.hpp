// The league file LEAGDAT: comma-separated text with CRLF line ends, two league lines and then
// two lines per player.
#pragma once

#include <string>
#include <string_view>

#include "league/league.hpp"
#include "storage/files.hpp"

namespace fairwick::league {

inline const std::string league_file_name = "LEAGDAT";
inline const std::string backup_file_name = "LEAGDAT.BAK";

// Opening the league file at start-up found no file.
struct LeagueFileMissing {};

struct LoadReport {
  bool complete = true;  // false when the file could not be read to its end
  int players_read = 0;  // players read completely; the roster holds exactly these
  FileRead file;         // the file as load_league read it: what the run's work begins from
};

// Fills the stored fields of `league` from the file's bytes.
LoadReport parse_league(std::string_view bytes, League& league);

// The whole league in the file's form.
std::string format_league(const League& league);

// Reads LEAGDAT into `league`. Throws LeagueFileMissing when there is no such file.
LoadReport load_league(League& league, FileStore& store);

// Replaces LEAGDAT with the league. With `keep_backup` the file as it stands is kept as
// LEAGDAT.BAK (or the next free LEAGDAT.BAK.2 ...). Throws Failure, leaving LEAGDAT as it was,
// when the league cannot be written.
void save_league(const League& league, FileStore& store, bool keep_backup);

}  // namespace fairwick::league
