// Side-by-side measures of FAIRWICK against its yardsticks: a plain ncurses program for the
// screens and the start-up (and the smallest such program for the start-up), a split-and-join
// of the league file for the loader.
#pragma once

#include <string>
#include <vector>

#include "console/screen.hpp"

namespace fairwick::bench {

// A league of 100 players in 12 teams of 8 and four substitutes, in the file's form.
std::string league_of_100();

// One screen the program showed, what the renderer sent to show it over the one before, and
// which screen of the chain showed it.
struct Frame {
  std::string step;
  console::Screen screen;
  std::string bytes;
  int keys_ahead = 0;  // the keys taken since the frame before that were sent before it was drawn
};

// The frames of a scripted session over `league_file`, which visits every kind of screen.
std::vector<Frame> session_frames(const std::string& league_file);

// The screens as the ncurses program reads them. A blank is given its own ink (`own_inks`) or
// that of the text beside it.
std::string curses_frames_file(const std::vector<const console::Screen*>& screens, bool own_inks);

// Each is a table on standard output; false when a check failed (a screen shown wrong).
bool compare_screens(const std::string& curses_program, const std::string& work_dir);
void compare_league_file();
bool compare_start_up(const std::string& fairwick_program, const std::string& curses_program,
                      const std::string& small_curses_program, const std::string& work_dir);

}  // namespace fairwick::bench
