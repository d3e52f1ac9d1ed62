// The league file: load and save of the 100-player league in memory, against the plainest
// loader that keeps every field as its own string (split at commas and line ends, joined back
// with the same separators), in alternating batches so that both see the same machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ratios.hpp"
#include "storage/league_file.hpp"

namespace fairwick::bench {

namespace {

using Clock = std::chrono::steady_clock;

volatile std::size_t sink = 0;

void load_and_save(const std::string& file) {
  league::League lg;
  league::parse_league(file, lg);
  sink = sink + league::format_league(lg).size();
}

struct SplitAndJoin {
  std::vector<std::string> fields;
  std::vector<char> ends;  // what ended each field: ',', '\n' for a line end, '\0' for the end

  void operator()(const std::string& file) {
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
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      out += fields[i];
      if (ends[i] == ',') {
        out += ',';
      } else if (ends[i] == '\n') {
        out += "\r\n";
      }
    }
    sink = sink + out.size();
  }
};

template <class F>
double micros_per_run(F&& f, int runs) {
  const auto start = Clock::now();
  for (int i = 0; i < runs; ++i) f();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / runs;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

void compare_league_file() {
  const std::string file = league_of_100();
  SplitAndJoin split;
  std::vector<double> ours, plain, ratios;
  for (int batch = 0; batch < 41; ++batch) {
    const double a = micros_per_run([&] { load_and_save(file); }, 200);
    const double b = micros_per_run([&] { split(file); }, 200);
    if (batch == 0) continue;  // warming up
    ours.push_back(a);
    plain.push_back(b);
    ratios.push_back(a / b);
  }
  std::printf("League file (%zu bytes, 100 players): per load and save, medians of 40 alternating batches\n",
              file.size());
  std::printf(
      "  load + save %.1f us, split-and-join %.1f us, ratio %.2f (batches %.2f - %.2f), goal 1.00\n\n",
      median(ours), median(plain), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace fairwick::bench
