// libFuzzer target: any bytes as two frames, the second drawn over the first; libvterm must then
// show the second cell for cell.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "e2e/render_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fairwick::e2e::FramePair pair = fairwick::e2e::frames_from_bytes(data, size);
  const std::string mismatch = fairwick::e2e::render_mismatch(pair);
  if (!mismatch.empty()) {
    std::fprintf(stderr, "the terminal does not show the frame: %s\n", mismatch.c_str());
    std::abort();
  }
  return 0;
}
