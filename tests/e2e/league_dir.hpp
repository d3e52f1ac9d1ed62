// A working directory of its own for one run of the program, with a league file in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/fixtures.hpp"

namespace fairwick::e2e {

class LeagueDir {
 public:
  explicit LeagueDir(const std::optional<std::string>& league = fairwick::testing::small_league_file) {
    if (league) write(*league);
  }
  const std::filesystem::path& path() const { return dir_.path; }
  std::filesystem::path league_file() const { return dir_.path / "LEAGDAT"; }
  std::string league() const { return fairwick::testing::file_contents(league_file()); }
  void write(const std::string& bytes) const { std::ofstream(league_file(), std::ios::binary) << bytes; }

 private:
  fairwick::testing::TempDir dir_;
};

}  // namespace fairwick::e2e
