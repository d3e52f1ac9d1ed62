// What the dialogue remembers during one run and never saves: the weekly sheet's working tables.
#pragma once

#include "league/sheet_work.hpp"

namespace fairwick::app {

struct Session {
  league::SheetWork sheet;
};

}  // namespace fairwick::app
