// libcups through the dynamic loader: the table holds the very functions the headers declare, and
// a library that is missing or is not libcups is refused with the loader's reason.
#include <gtest/gtest.h>

#include <string>

#include "common/failure.hpp"
#include "printing/cups_library.hpp"

namespace fairwick::printing {
namespace {

std::string refusal(const char* name) {
  try {
    load_cups_library(name);
  } catch (const Failure& e) {
    return e.what();
  }
  return "loaded";
}

TEST(CupsLibrary, TheLoadedTableHoldsTheLibrarysOwnFunctions) {
  const CupsLibrary& cups = cups_library();
  EXPECT_EQ(&cups, &cups_library()) << "loaded once";
  EXPECT_EQ(cups.cupsServer, &::cupsServer);
  EXPECT_EQ(cups.httpConnect2, &::httpConnect2);
  EXPECT_EQ(cups.ippPort, &::ippPort) << "the last of the table";
  EXPECT_EQ(cups.cupsAddOption, &::cupsAddOption) << "the first of the table";
}

TEST(CupsLibrary, ALibraryThatCannotBeLoadedOrIsNotLibcupsIsRefusedWithTheReason) {
  EXPECT_EQ(
      refusal("libfairwick-none.so.9"),
      "print service: libcups cannot be loaded: libfairwick-none.so.9: cannot open shared object file: No "
      "such file or directory (Debian package libcups2)");
  const std::string not_cups = refusal("libm.so.6");
  EXPECT_EQ(not_cups.rfind("print service: libcups cannot be used: ", 0), 0U) << not_cups;
  EXPECT_NE(not_cups.find("undefined symbol: cupsAddOption"), std::string::npos) << not_cups;
}

}  // namespace
}  // namespace fairwick::printing
