// The application put together: the console on a key source and a view, the printer on a port
// with the not-ready message, the league and its file store. The program and the tests build
// it the same way.
#pragma once

#include "app/app.hpp"
#include "app/notices.hpp"
#include "console/console.hpp"
#include "league/league.hpp"
#include "printing/printer.hpp"
#include "shell/chain.hpp"
#include "storage/files.hpp"

namespace fairwick::app {

struct Wiring {
  // `view` may be null: then the screen lives only in the console's model.
  Wiring(console::KeySource& keys, console::View* view, printing::PrinterPort& port, league::FileStore& files)
      : console(keys, view),
        printer(port, [this] { printer_not_ready(console); }),
        app{console, printer, league, files} {}
  Wiring(const Wiring&) = delete;
  Wiring& operator=(const Wiring&) = delete;

  console::Console console;
  printing::Printer printer;
  league::League league;
  App app;
};

}  // namespace fairwick::app
