// Loading and saving a full league of 100 players.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "storage/league_file.hpp"
#include "support/fixtures.hpp"
#include "support/memory_store.hpp"

namespace {

using namespace fairwick::league;
using fairwick::testing::MemoryStore;

std::string full_league_file() { return format_league(fairwick::testing::full_league()); }

void BM_LoadAndSave100Players(benchmark::State& state) {
  MemoryStore store;
  store.files[league_file_name] = full_league_file();
  for (auto _ : state) {
    League lg;
    load_league(lg, store);
    save_league(lg, store, false);
    benchmark::DoNotOptimize(store.files[league_file_name].size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(store.files[league_file_name].size()) * 2);
}
BENCHMARK(BM_LoadAndSave100Players);

// The yardstick for the one above, read in the same run: the same file split into its fields
// and joined back in the plainest way, each field a string of its own in a table that keeps its
// room between runs.
void BM_SplitAndJoin100Players(benchmark::State& state) {
  const std::string file = full_league_file();
  std::string joined;
  std::vector<std::string> fields;
  std::vector<char> ends;  // what ended each field: ',', '\n' for a line end, '\0' for the end
  for (auto _ : state) {
    fields.clear();
    ends.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= file.size(); ++i) {
      const char c = i < file.size() ? file[i] : '\0';
      if (i < file.size() && c != ',' && c != '\r' && c != '\n') continue;
      fields.emplace_back(file, start, i - start);
      if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
      ends.push_back(c == '\r' ? '\n' : c);
      start = i + 1;
    }
    joined.clear();
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      out += fields[i];
      if (ends[i] == ',') {
        out += ',';
      } else if (ends[i] == '\n') {
        out += "\r\n";
      }
    }
    joined = std::move(out);
    benchmark::DoNotOptimize(joined.size());
  }
  if (joined != file) state.SkipWithError("the join differs from the file");
}
BENCHMARK(BM_SplitAndJoin100Players);

void BM_SaveToDisk100Players(benchmark::State& state) {
  League lg;
  parse_league(full_league_file(), lg);
  char dir[] = "/tmp/fairwick-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  DiskStore store(dir);
  for (auto _ : state) save_league(lg, store, false);  // includes the fsync that makes a save safe
  std::remove((std::string(dir) + "/" + league_file_name).c_str());
  rmdir(dir);
}
BENCHMARK(BM_SaveToDisk100Players)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
