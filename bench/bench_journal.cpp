// The journal's cost per write of a full league of 100 players with the week's values: put
// together, written beside, synced and renamed, the folder synced. On the disk the build runs on
// (the current directory) and on tmpfs (/dev/shm), where the syncs cost next to nothing; and the
// check done at every key wait, which writes nothing when the work is unchanged.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/journal.hpp"
#include "shell/wiring.hpp"
#include "storage/files.hpp"
#include "storage/journal.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"

namespace {

using namespace fairwick;

// A folder of its own under `parent`, gone at the end.
struct Folder {
  explicit Folder(const std::string& parent) {
    std::string name = parent + "/fairwick-bench-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr) path = name;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string path;
};

void journal_writes(benchmark::State& state, const std::string& parent) {
  Folder folder(parent);
  if (folder.path.empty()) {
    state.SkipWithError(("no folder can be made in " + parent).c_str());
    return;
  }
  league::JournalFile file(folder.path);
  league::League lg = testing::full_league();
  league::SheetWork sheet;
  std::size_t bytes = 0;
  int n = 0;
  for (auto _ : state) {
    // A score changes between writes, as it does between answers.
    lg.roster.score[1][20] = std::to_string(70 + n++ % 20);
    league::JournalContents contents;
    contents.league = league::format_league(lg);
    contents.week = app::week_values(lg, sheet) + app::exact_values(lg, contents.league);
    const std::string journal = league::encode_journal(contents);
    file.write(journal);
    bytes = journal.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  state.counters["journal_bytes"] = static_cast<double>(bytes);
}

void BM_JournalWriteOnTheBuildDisk(benchmark::State& state) { journal_writes(state, "."); }
BENCHMARK(BM_JournalWriteOnTheBuildDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JournalWriteOnTmpfs(benchmark::State& state) { journal_writes(state, "/dev/shm"); }
BENCHMARK(BM_JournalWriteOnTmpfs)->Unit(benchmark::kMicrosecond)->UseRealTime();

// No keys: the keeper's check is called directly.
class NoKeys : public console::KeySource {
 public:
  std::optional<console::Key> next_key(std::optional<console::TimePoint> /*deadline*/) override {
    return std::nullopt;
  }
  console::TimePoint now() override { return {}; }
};

// What each key wait costs when nothing changed: the keeper's own check on a full league.
void BM_JournalCheckUnchanged(benchmark::State& state) {
  Folder folder(".");
  if (folder.path.empty()) {
    state.SkipWithError("no folder can be made here");
    return;
  }
  league::DiskStore store(folder.path);
  store.replace(league::league_file_name, league::format_league(testing::full_league()));
  league::JournalFile file(folder.path);
  NoKeys keys;
  testing::MemoryPort port;
  app::Wiring wired(keys, nullptr, port, store);
  const league::LoadReport loaded = league::load_league(wired.league, store);
  app::JournalKeeper keeper(wired.app, file, store);
  keeper.start(loaded.file);
  for (auto _ : state) keeper.at_key_wait();
  if (std::filesystem::exists(folder.path + "/" + league::journal_file_name))
    state.SkipWithError("the unchanged work was written");
}
BENCHMARK(BM_JournalCheckUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
