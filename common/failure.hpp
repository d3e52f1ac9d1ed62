// The general failure: anything that abandons the running command.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace fairwick {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
  // A text that names a file at `at` for `size` characters: shown, that name keeps its letters.
  Failure(const std::string& what, std::size_t at, std::size_t size)
      : std::runtime_error(what), name_at(at), name_size(size) {}
  std::size_t name_at = 0;
  std::size_t name_size = 0;
};

}  // namespace fairwick
