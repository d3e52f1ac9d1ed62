// The start-up: FAIRWICK from exec to the main menu (the title skipped by a key) against two
// ncurses programs showing the same two screens, each on a pseudo-terminal: the screens'
// yardstick, which can draw every screen, and the smallest program that reads the league file,
// sets up its colours and shows the two screens. CPU time and peak resident memory are read from
// /proc at the main menu.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/pty_session.hpp"
#include "ratios.hpp"

namespace fairwick::bench {

namespace {

struct Use {
  double cpu_ms = 0;
  double peak_mb = 0;
  // The main menu as the terminal shows it: per row the text, the background, and the ink of
  // the cells that are not blank.
  std::vector<std::string> shown;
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

std::vector<std::string> shown(const e2e::PtySession& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.rows(); ++r) {
    const std::string text = s.row(r);
    std::string ink = s.fg(r);
    for (std::size_t c = 0; c < ink.size() && c < text.size(); ++c) {
      if (text[c] == ' ') ink[c] = ' ';
    }
    std::string row = text;
    row += '|';
    row += s.bg(r);
    row += '|';
    row += ink;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Runs a program to its second screen: the title, a key, the main menu.
Use start(const std::vector<std::string>& args, const std::string& dir) {
  e2e::PtySession s(args, dir);
  if (!s.wait_for_text(4, 27, " FAIRWICK ")) return {};
  s.send(" ");
  if (!s.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) return {};
  s.pump_for(e2e::Millis(20));  // the program is back in its key wait
  Use u = use_of(s.pid());
  u.shown = shown(s);
  s.send("XX");
  s.wait_exit();
  return u;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

bool compare_start_up(const std::string& fairwick_program, const std::string& curses_program,
                      const std::string& small_curses_program, const std::string& work_dir) {
  const std::string league_path = work_dir + "/LEAGDAT";
  std::ofstream(league_path, std::ios::binary) << league_of_100();
  const std::vector<Frame> frames = session_frames(league_of_100());
  std::ofstream(work_dir + "/start-frames", std::ios::binary)
      << curses_frames_file({&frames.at(0).screen, &frames.at(1).screen}, true);

  struct Program {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> cpu, peak;
    std::vector<std::string> shown;
  };
  Program programs[] = {
      {"FAIRWICK", {fairwick_program, "--printer", work_dir + "/printed"}, {}, {}, {}},
      {"fairwick_curses", {curses_program, "--start", work_dir + "/start-frames", league_path}, {}, {}, {}},
      {"fairwick_curses_small", {small_curses_program, league_path}, {}, {}, {}},
  };
  constexpr int runs = 25;
  for (int run = 0; run < runs; ++run) {
    // Each run starts with another of the programs, so none always follows the same one.
    for (int k = 0; k < 3; ++k) {
      Program& p = programs[(run + k) % 3];
      Use u = start(p.args, work_dir);
      p.cpu.push_back(u.cpu_ms);
      p.peak.push_back(u.peak_mb);
      if (p.shown.empty()) p.shown = std::move(u.shown);
    }
  }
  bool ok = true;
  for (const Program& p : programs) {
    if (p.shown.empty() || p.shown != programs[0].shown) {
      std::printf("%s did not show the main menu as FAIRWICK does\n", p.name);
      ok = false;
    }
  }
  std::printf("Start-up to the main menu, %d alternating runs: medians (and the least of each)\n", runs);
  const Program& ours = programs[0];
  for (const Program* y : {&programs[2], &programs[1]}) {
    std::printf("  against %s\n", y->name);
    std::printf("    CPU   %.2f ms against %.2f ms: ratio %.2f (least %.2f against %.2f: %.2f), goal 1.00\n",
                median(ours.cpu), median(y->cpu), median(ours.cpu) / median(y->cpu), least(ours.cpu),
                least(y->cpu), least(ours.cpu) / least(y->cpu));
    std::printf("    peak  %.2f MB against %.2f MB: ratio %.2f (least %.2f against %.2f: %.2f), goal 1.00\n",
                median(ours.peak), median(y->peak), median(ours.peak) / median(y->peak), least(ours.peak),
                least(y->peak), least(ours.peak) / least(y->peak));
  }
  return ok;
}

}  // namespace fairwick::bench
