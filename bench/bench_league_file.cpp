// Loading and saving a full league of 100 players.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "league/league_file.hpp"
#include "support/fixtures.hpp"

namespace {

using namespace fairwick::league;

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
