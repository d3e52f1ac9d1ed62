// The real program run to its end, its standard output and errors caught apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fairwick::e2e {

struct Finished {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;
  std::string err;
};

// The program `args[0]` (looked up on PATH) with the rest of `args`, in `cwd`, reading nothing.
Finished run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd);

// FAIRWICK with `args`, in `cwd`, reading nothing.
Finished run_fairwick(const std::vector<std::string>& args, const std::filesystem::path& cwd);

}  // namespace fairwick::e2e
