// libFuzzer target: any bytes from the keyboard, in reads of any size at any pace, decode into
// well-formed keys, never more keys than bytes, and nothing stays pending once its time is up.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/key_decoder.hpp"

namespace {

using fairwick::console::Key;
using fairwick::console::KeyDecoder;
using fairwick::console::TimePoint;

void check_key(Key key) {
  // A special key has a scan code that is not zero.
  if (key.is_special() && key.scan() == 0) std::abort();
}

}  // namespace

// The input is a run of reads: one byte for the pause before it (in milliseconds), one for its
// length, then its bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  TimePoint now{};
  std::size_t bytes_fed = 0;
  std::size_t keys_out = 0;
  const auto drain = [&] {
    while (auto key = decoder.next_key()) {
      check_key(*key);
      ++keys_out;
    }
  };
  std::size_t at = 0;
  while (at + 2 <= size) {
    const auto pause = std::chrono::milliseconds(data[at] % 128);
    std::size_t length = data[at + 1] % 32 + 1;
    at += 2;
    if (length > size - at) length = size - at;
    // What the terminal's wait does: a pending sequence is decided when its time is up.
    const TimePoint next = now + pause;
    if (const auto deadline = decoder.deadline()) {
      if (*deadline < now) std::abort();  // a deadline is never in the past of the last read
      if (*deadline <= next) {
        decoder.flush(*deadline);
        if (decoder.deadline()) std::abort();
      }
    }
    now = next;
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
    bytes_fed += length;
    at += length;
    drain();
  }
  decoder.flush(now + std::chrono::seconds(1));
  if (decoder.deadline()) std::abort();
  drain();
  if (keys_out > bytes_fed) std::abort();  // every key comes from at least one byte
  return 0;
}
