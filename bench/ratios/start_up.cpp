// The start-up: FAIRWICK from exec to the main menu (the title skipped by a key) against the
// ncurses program showing the same two screens, each on a pseudo-terminal; CPU time and peak
// resident memory read from /proc at the main menu.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/pty_session.hpp"
#include "ratios.hpp"

namespace fairwick::bench {

namespace {

struct Use {
  double cpu_ms = 0;
  double peak_mb = 0;
};

Use use_of(int pid) {
  Use u;
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  sched >> ns;
  u.cpu_ms = ns / 1e6;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) u.peak_mb = std::stod(line.substr(6)) / 1024.0;
  }
  return u;
}

// Runs a program to its second screen: the title, a key, the main menu.
Use start(const std::vector<std::string>& args, const std::string& dir) {
  e2e::PtySession s(args, dir);
  if (!s.wait_for_text(4, 27, " FAIRWICK ")) return {};
  s.send(" ");
  if (!s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) return {};
  s.pump_for(e2e::Millis(20));  // the program is back in its key wait
  const Use u = use_of(s.pid());
  s.send("XX");
  s.wait_exit();
  return u;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

void compare_start_up(const std::string& fairwick_program, const std::string& curses_program,
                      const std::string& work_dir) {
  const std::string league_path = work_dir + "/LEAGDAT";
  std::ofstream(league_path, std::ios::binary) << league_of_100();
  const std::vector<Frame> frames = session_frames(league_of_100());
  std::ofstream(work_dir + "/start-frames", std::ios::binary)
      << curses_frames_file({&frames.at(0).screen, &frames.at(1).screen}, true);

  std::vector<double> cpu[2], peak[2];
  for (int run = 0; run < 25; ++run) {
    const Use ours = start({fairwick_program, "--printer", work_dir + "/printed"}, work_dir);
    const Use curses = start({curses_program, "--start", work_dir + "/start-frames", league_path}, work_dir);
    cpu[0].push_back(ours.cpu_ms);
    cpu[1].push_back(curses.cpu_ms);
    peak[0].push_back(ours.peak_mb);
    peak[1].push_back(curses.peak_mb);
  }
  // The least of the runs is the one least disturbed by the rest of the machine.
  const auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  std::printf("Start-up to the main menu, 25 alternating runs: medians (and the least of each)\n");
  std::printf("  CPU   %.2f ms against %.2f ms: ratio %.2f (least %.2f against %.2f: %.2f), goal 1.00\n",
              median(cpu[0]), median(cpu[1]), median(cpu[0]) / median(cpu[1]), least(cpu[0]), least(cpu[1]),
              least(cpu[0]) / least(cpu[1]));
  std::printf("  peak  %.2f MB against %.2f MB: ratio %.2f, goal 1.00\n", median(peak[0]), median(peak[1]),
              median(peak[0]) / median(peak[1]));
}

}  // namespace fairwick::bench
