/*
 * Compares expected rows with the screen from a given row down, building a listing as it goes that
 * is reported only if some row differs. The second function builds such a list for a whole screen,
 * meant to be compared from row 1.
 */
#include "support/expect_rows.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "console/screen.hpp"

namespace fairwick::testing {

void expect_rows(const TestApp& app, int first_row, const std::vector<std::string>& rows, const char* file,
                 int line) {
  std::ostringstream block;
  bool differs = false;
  int r = first_row;
  for (const std::string& want : rows) {
    const bool on_screen = r >= 1 && r <= console::screen_rows;
    const std::string shown = on_screen ? app.row(r) : "(below the screen)";
    if (shown == want) {
      block << "    row " << std::setw(2) << r << " |" << shown << "|\n";
    } else {
      differs = true;
      block << "  - row " << std::setw(2) << r << " |" << want << "|\n";
      block << "  + row " << std::setw(2) << r << " |" << shown << "|\n";
    }
    ++r;
  }
  if (differs) {
    // `r` is already one past the last row: three rows from 10 leave it at 13, giving "rows 10 to
    // 12".
    ADD_FAILURE_AT(file, line) << "rows " << first_row << " to " << r - 1 << " (- expected, + shown):\n"
                               << block.str();
  }
}

std::vector<std::string> printout_stopped_rows(const std::string& reason,
                                               const std::vector<std::string>& prompt) {
  // Position fixes the row: sixteen entries, so `prompt` starts on row 17.
  std::vector<std::string> rows = {
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "                         THE PRINTOUT HAS BEEN STOPPED",
      "",
      "",
      "          " + reason,
      "",
      "",
      "",
      "",
      "",
  };
  rows.insert(rows.end(), prompt.begin(), prompt.end());
  // The row after the prompt must be blank too.
  rows.emplace_back();
  return rows;
}

}  // namespace fairwick::testing
