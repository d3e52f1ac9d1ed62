// Small fixtures shared by the tests: a league file, temporary directories, console rows.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "league/league.hpp"

namespace fairwick::testing {

// A small league: two players, method 20, par 72, as the league file holds it.
inline constexpr const char* small_league_file =
    " 2,4,MAPLE LEAGUE,TUESDAY,12,10.5,0,0,0,0,0,0,0,0,0,0,2, 18 \r\n"
    "JOHN DOE 555-1234,MARY ROE 555-9876,BOB POE 555-1111, 72 , 20 , 0 , 0 , 0 ,\r\n"
    "SMITH JOHN,0,0,0,0,0,0,0,0,92,88,95\r\n"
    "90,85,99,87,91,93,89,86,94,14.42,1,12\r\n"
    "JONES AL,80,80,80,80,80,80,80,79,79,79,0\r\n"
    "0,0,0,0,0,0,0,0,0,5.011998,S,3.5\r\n";

// A full league: 12 teams of 8 players and 4 substitutes, every score slot filled.
inline league::League full_league() {
  using namespace league;
  League lg;
  lg.settings.team_size = "8";
  lg.settings.team_count = "12";
  lg.settings.league_name = "FULL LEAGUE";
  lg.settings.holes = 18;
  lg.settings.course_par = 72;
  lg.settings.handicap_method = 20;
  lg.set_players(max_players);
  for (int p = 1; p <= max_players; ++p) {
    lg.roster.player_name[p] = "PLAYER " + std::to_string(p);
    for (int k = 1; k <= score_slots; ++k) lg.roster.score[p][k] = std::to_string(70 + (p + k) % 30);
    lg.roster.handicap[p] = std::to_string(p % 20) + ".5";
    lg.roster.team_no[p] = p > 96 ? "S" : std::to_string((p - 1) / 8 + 1);
    lg.roster.total_points[p] = std::to_string(p);
  }
  for (int t = 1; t <= max_teams; ++t) lg.teams.team_points[t] = "40.5";
  return lg;
}

// A directory of its own for one test, removed with everything in it afterwards.
struct TempDir {
  TempDir() {
    char name[] = "/tmp/fairwick-test-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = name;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

// The local time `year`-`month`-`day` `hour`:`minute`:`second`, as a clock would show it.
inline std::time_t local_time(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Gives `file` itself (a link not followed) the time of writing `when`, as a save at that moment
// leaves it; false when it cannot.
inline bool set_write_time(const std::filesystem::path& file, std::time_t when) {
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  return ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline std::string file_contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the files in `dir`.
inline std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// A screen row as text without its trailing blanks.
inline std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Background letters of a row: cyan ('3') from column `from` for `length` cells, black elsewhere.
inline std::string cyan_from(int from, int length) {
  std::string bg(80, '0');
  bg.replace(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length),
             static_cast<std::size_t>(length), '3');
  return bg;
}

}  // namespace fairwick::testing
