// The key path: the keyboard's bytes of a paste decoded into keys and read by the console as
// typed lines, as when a week's names and scores are pasted into the add-score screen.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/key_decoder.hpp"

namespace {

using namespace fairwick;

// Keys decoded from bytes that all arrived at once.
class PastedKeys : public console::KeySource {
 public:
  explicit PastedKeys(std::string_view bytes) { decoder_.feed(bytes, console::TimePoint{}); }
  std::optional<console::Key> next_key(std::optional<console::TimePoint> /*deadline*/) override {
    return decoder_.next_key();
  }
  console::TimePoint now() override { return console::TimePoint{}; }
  bool key_waiting() override { return decoder_.has_key(); }

 private:
  console::KeyDecoder decoder_;
};

// 96 players' names and scores, each line with an arrow key and a Backspace that edit nothing.
std::string paste() {
  std::string bytes;
  for (int p = 1; p <= 96; ++p) {
    bytes += "PLAYER NUMBER " + std::to_string(p) + "\x1b[A\x7f\r";
    bytes += std::to_string(40 + p % 9) + "\x1b[D\r";
  }
  return bytes;
}

void BM_PastedLinesThroughTheConsole(benchmark::State& state) {
  const std::string bytes = paste();
  std::size_t typed = 0;
  for (auto _ : state) {
    PastedKeys keys(bytes);
    console::Console c(keys, nullptr);
    typed = 0;
    for (int line = 0; line < 2 * 96; ++line) typed += c.input_text("").size();
    benchmark::DoNotOptimize(typed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["typed"] = static_cast<double>(typed);
}
BENCHMARK(BM_PastedLinesThroughTheConsole)->Unit(benchmark::kMicrosecond);

}  // namespace
