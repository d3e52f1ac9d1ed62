// Loading and saving a full league of 100 players.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "league/league_file.hpp"

namespace {

using namespace fairwick::league;

std::string full_league_file() {
  League lg;
  lg.settings.team_size = "8";
  lg.settings.team_count = "12";
  lg.settings.league_name = "BENCH LEAGUE";
  lg.settings.holes = 18;
  lg.settings.course_par = 72;
  lg.settings.handicap_method = 20;
  lg.roster.player_count = max_players;
  for (int p = 1; p <= max_players; ++p) {
    lg.roster.player_name[p] = "PLAYER NUMBER " + std::to_string(p);
    for (int k = 1; k <= score_slots; ++k) lg.roster.score[p][k] = std::to_string(80 + (p * 7 + k * 3) % 25);
    lg.roster.handicap[p] = "14.42";
    lg.roster.team_no[p] = std::to_string(p % 12 + 1);
    lg.roster.total_points[p] = "12.5";
  }
  for (int t = 1; t <= max_teams; ++t) lg.teams.team_points[t] = "40.5";
  return format_league(lg);
}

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
