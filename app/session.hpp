// What the dialogue remembers during one run and never saves: the weekly sheet's working tables.
#pragma once

#include "weekly/sheet_work.hpp"

namespace fairwick::app {

struct Session {
  weekly::SheetWork sheet;
};

}  // namespace fairwick::app
