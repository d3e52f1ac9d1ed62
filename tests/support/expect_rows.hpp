// Screen rows compared as a block, with one readable failure.
#pragma once

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace fairwick::testing {

// Rows first_row, first_row + 1 ... of the screen, without their trailing blanks, against
// `rows`. A difference is one failure at the caller that lists the block: a row that matches
// once, a row that differs as expected (-) and shown (+). `file` and `line` name the caller.
void expect_rows(const TestApp& app, int first_row, const std::vector<std::string>& rows,
                 const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Rows 1 onwards of the screen that says why a printout stopped: the heading, the reason on row
// 11, and below them `prompt`, the rows that say what the keys do.
std::vector<std::string> printout_stopped_rows(const std::string& reason,
                                               const std::vector<std::string>& prompt);

}  // namespace fairwick::testing
