// The real program killed with SIGKILL at a random moment while it saves as fast as keys come.
// The seed stands in the trace of every failure while the killer lives, so that a run that found
// a fault can be told apart.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {

// The small league with blanks after its name: read and saved again, it loses them, so that a
// save that came through is seen in the file.
inline std::string league_a_save_changes() {
  std::string text = fairwick::testing::small_league_file;
  text.insert(text.find(",TUESDAY"), "   ");
  return text;
}

class SaveKiller {
 public:
  // Starts the program on `dir`, asks the exit routine for `saves` saves at once ("S" also ends
  // the saved message's pause), and kills it after a random wait of up to 40 ms. A failure when
  // the exit routine never showed.
  ::testing::AssertionResult kill_during_saves(const LeagueDir& dir, int saves) {
    PtySession s({FAIRWICK_BINARY, "--printer", "printer.txt"}, dir.path().string());
    if (!s.wait_for_text(4, 27, " FAIRWICK "))
      return ::testing::AssertionFailure() << "no title\n" << s.dump();
    s.send("9x");
    if (!s.wait_for_text(16, 30, " ENTER YOUR CHOICE "))
      return ::testing::AssertionFailure() << "no exit routine\n" << s.dump();
    s.send(std::string(static_cast<std::size_t>(saves), 'S'));
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us_(random_)));
    ::kill(s.pid(), SIGKILL);
    s.wait_exit();
    return ::testing::AssertionSuccess();
  }

 private:
  unsigned seed_ = std::random_device{}();
  ::testing::ScopedTrace trace_{__FILE__, __LINE__, ::testing::Message() << "seed " << seed_};
  std::mt19937 random_{seed_};
  std::uniform_int_distribution<int> delay_us_{0, 40000};
};

}  // namespace fairwick::e2e
