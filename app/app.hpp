// The application context handed to every screen: the console, the printer, the league with
// its file store, and the dialogue's session values.
#pragma once

#include <string>

#include "app/session.hpp"
#include "app/step.hpp"
#include "console/console.hpp"
#include "league/league.hpp"
#include "printing/printer.hpp"
#include "storage/files.hpp"

namespace fairwick::app {

class JournalKeeper;

struct App {
  console::Console& console;
  printing::Printer& printer;
  league::League& league;
  league::FileStore& files;
  Session session = {};
  // The league file was read only in part: the next save first keeps it as LEAGDAT.BAK.
  bool backup_before_save = false;
  // Said on the normal screen once the program has ended, where the console's last message
  // would otherwise vanish with the program's screen.
  std::string farewell = {};
  // What the program ends with: not 0 when it could not go on (a league file it cannot use).
  int exit_status = 0;
  // Keeps the run's work in the journal beside the league; null where none is kept (tests).
  JournalKeeper* journal = nullptr;
};

}  // namespace fairwick::app
