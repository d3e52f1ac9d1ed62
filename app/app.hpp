// The application context handed to every screen, and the chain of screens: each screen runs
// its dialogue and names the screen that comes next.
#pragma once

#include <exception>
#include <string>

#include "console/console.hpp"
#include "console/printer.hpp"
#include "league/files.hpp"
#include "league/league.hpp"

namespace fairwick::app {

struct App {
  console::Console& console;
  console::Printer& printer;
  league::League& league;
  league::FileStore& files;
  // The league file was read only in part: the next save first keeps it as LEAGDAT.BAK.
  bool backup_before_save = false;
  // Said on the normal screen once the program has ended, where the console's last message
  // would otherwise vanish with the program's screen.
  std::string farewell = {};
};

enum class Step {
  start_up,
  main_menu,
  new_league,
  search_player,
  player_listing,
  add_player,
  add_score,
  auxiliary_inputs,
  team_listing,
  update_all_handicaps,
  exit_routine,
  save_current_data,
  lowest_net_scores,
  setup_utilities,
  print_routine,
  statistics_printout,
  quit,
};

Step start_up(App& app);
Step main_menu(App& app);
Step update_all_handicaps(App& app);
Step exit_routine(App& app);
Step save_current_data(App& app);

// Runs one screen.
Step run_step(App& app, Step step);

// The program-wide error recovery: where to go after the failure being handled.
Step recover(App& app, std::exception_ptr failure);

// Runs the chain from start-up until the program ends; returns the exit status.
int run(App& app);

// What the printer shows while it is not ready: called before each new attempt. An Esc
// abandons the printout.
void printer_not_ready(console::Console& console);

}  // namespace fairwick::app
