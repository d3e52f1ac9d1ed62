// The real program under an interactive shell's job control: started in the background, it
// stops when it reaches for the terminal and takes it once it is brought to the foreground.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"

namespace fairwick::e2e {
namespace {

// The process state letter from /proc/<pid>/stat ('T' when stopped), or 0 when it is gone.
char process_state(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return 0;
  return stat[close + 2];
}

bool stopped(PtySession& shell, int pid) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (process_state(pid) != 'T') {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    shell.pump_for(Millis(20));
  }
  return true;
}

struct Resumption {
  const char* name;
  std::vector<std::string> commands;  // what the shell is told while the program is stopped
};

void PrintTo(const Resumption& r, std::ostream* os) { *os << r.name; }

class JobControl : public ::testing::TestWithParam<Resumption> {};

TEST_P(JobControl, StartedInTheBackgroundItShowsTheMenuOnceBroughtForward) {
  LeagueDir dir;
  PtySession shell({"bash", "--norc", "--noprofile", "-i"}, dir.path());
  shell.send("PS1='$ '; " + std::string(FAIRWICK_BINARY) + " --printer printer.txt &\n");
  std::smatch job;
  const std::regex job_line(R"(\[1\] ([0-9]+))");
  ASSERT_TRUE(shell.wait_for([&] { return std::regex_search(shell.transcript(), job, job_line); }))
      << shell.dump();
  const int pid = std::stoi(job[1].str());
  ASSERT_TRUE(stopped(shell, pid)) << "it must stop at the terminal, state " << process_state(pid);

  for (const std::string& command : GetParam().commands) {
    shell.send(command + "\n");
    if (command == "bg") {
      // Continued in the background, it reaches for the terminal again and stops again.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ASSERT_TRUE(stopped(shell, pid)) << shell.dump();
    }
  }
  ASSERT_TRUE(shell.wait_for_text(4, 27, " FAIRWICK ")) << shell.dump();
  ASSERT_TRUE(shell.wait_for_text(2, 24, " FAIRWICK ")) << shell.dump();
  ASSERT_TRUE(shell.wait_for_text(23, 30, " ENTER YOUR CHOICE ")) << shell.dump();
  EXPECT_EQ(shell.transcript().find("cannot set the terminal"), std::string::npos) << shell.transcript();

  shell.send("xx");  // the exit routine, then the end of the program
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (process_state(pid) != 0 && process_state(pid) != 'Z' &&
         std::chrono::steady_clock::now() < deadline) {
    shell.pump_for(Millis(20));
  }
  shell.send("echo \"status=$?\"\n");
  EXPECT_TRUE(shell.wait_for([&] { return shell.transcript().find("status=0") != std::string::npos; }))
      << shell.dump();
  EXPECT_FALSE(shell.alt_screen());  // (bash keeps its own line editor, so no check of the modes)
  shell.send("exit\n");
  shell.wait_exit();
}

INSTANTIATE_TEST_SUITE_P(Shell, JobControl,
                         ::testing::Values(Resumption{"Fg", {"fg"}}, Resumption{"BgThenFg", {"bg", "fg"}}),
                         [](const ::testing::TestParamInfo<Resumption>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace fairwick::e2e
