// A failure's reason on screen: upper case, with the file name at its own place kept as written.
#include <gtest/gtest.h>

#include <string>

#include "app/notices.hpp"

namespace fairwick::app {
namespace {

TEST(ShownReason, OnlyTheNameAtItsOwnPlaceKeepsItsLetters) {
  const struct {
    std::string reason;
    std::size_t at;
    std::size_t size;
    std::string shown;
  } cases[] = {
      {"printer /tmp/Sheet.txt: No such file", 8, 14, "PRINTER /tmp/Sheet.txt: NO SUCH FILE"},
      // The name's letters also stand earlier in the text: only the name itself keeps them.
      {"printer print: No such file", 8, 5, "PRINTER print: NO SUCH FILE"},
      {"paper out", 0, 0, "PAPER OUT"},      // no name
      {"paper out", 9, 4, "PAPER OUT"},      // a place past the end
      {"printer lp", 8, 100, "PRINTER lp"},  // a name that runs to the end
      {"", 0, 0, ""},
      // Options of the command line are typed as they are written.
      {"start fairwick with --print-service (a queue) or --printer FILE", 0, 0,
       "START FAIRWICK WITH --print-service (A QUEUE) OR --printer FILE"},
      {"printer /dev/x--y: no device. use --printer", 8, 9, "PRINTER /dev/x--y: NO DEVICE. USE --printer"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown_reason(c.reason, c.at, c.size), c.shown) << c.reason;
  }
}

}  // namespace
}  // namespace fairwick::app
