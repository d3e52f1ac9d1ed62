// libFuzzer target: any bytes as a compiled terminfo entry are read without a fault, and an entry
// said to repeat in the ANSI form holds that form's text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/terminfo.hpp"

namespace {

// The ANSI form of the repeat capability.
constexpr char ansi_repeat[] = "%p1%c\x1b[%p2%{1}%-%db";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  if (fairwick::console::has_ansi_repeat(entry) &&
      entry.find(std::string_view(ansi_repeat)) == std::string_view::npos) {
    std::abort();
  }
  return 0;
}
