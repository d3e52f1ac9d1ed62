// What the dialogue remembers during one run and never saves: the running command, the last
// key, the typed name, the player being worked on, and the weekly sheet's working tables.
#pragma once

#include <cstddef>
#include <string>

#include "weekly/sheet_work.hpp"

namespace fairwick::app {

struct Session {
  int current_player = 0;             // the player a screen works on
  std::string name_query;             // a name typed for a search or lookup
  std::string new_player_name;        // a name typed for a player being added
  std::string failure_reason;         // what stopped the screen that the recovery handles
  std::size_t failure_name_at = 0;    // where a file name in it starts, shown with its own letters
  std::size_t failure_name_size = 0;  // and its length, 0 for none
  weekly::SheetWork sheet;
};

}  // namespace fairwick::app
