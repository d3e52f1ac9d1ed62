// fairwick_ratios: the screens, the league file and the start-up, each side by side with its
// yardstick in one run. Run from the build directory (or give the programs' paths: FAIRWICK, the
// curses program, the small curses program).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ratios.hpp"

int main(int argc, char** argv) {
  const std::string fairwick = argc > 1 ? argv[1] : "./fairwick";
  const std::string curses = argc > 2 ? argv[2] : "./fairwick_curses";
  const std::string small_curses = argc > 3 ? argv[3] : curses + "_small";
  char dir[] = "/tmp/fairwick-ratios-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string work = std::filesystem::absolute(curses).string();
  bool ok = fairwick::bench::compare_screens(work, dir);
  fairwick::bench::compare_league_file();
  ok = fairwick::bench::compare_start_up(std::filesystem::absolute(fairwick).string(), work,
                                         std::filesystem::absolute(small_curses).string(), dir) &&
       ok;
  if (std::getenv("FAIRWICK_RATIOS_KEEP") == nullptr)
    std::filesystem::remove_all(dir);
  else
    std::printf("kept %s\n", dir);
  return ok ? 0 : 1;
}
