// The general failure: anything that abandons the running command.
#pragma once

#include <stdexcept>
#include <string>

namespace fairwick {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace fairwick
