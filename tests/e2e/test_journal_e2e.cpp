// The real program ended at moments of a scripted week on the demo league, by kill -9, SIGTERM or
// by its terminal closing: the next start offers the work back, and saved it is the league the same
// keys give in a run that was never interrupted. Also random kills, the discard and its restore,
// the actions, a damaged journal, and disks that take no journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/pty_session.hpp"
#include "e2e/run_program.hpp"
#include "storage/history.hpp"
#include "storage/journal.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;
namespace fs = std::filesystem;

const char* const main_menu = "THIS SYSTEM HANDLES 100 PLAYERS";
const char* const found = "WORK THAT WAS NOT SAVED HAS BEEN FOUND";

// Keys sent, then the screen waited for: it shows `shows` and no longer `gone`.
struct Keys {
  std::string keys;
  std::string shows;
  std::string gone = {};
};

// The secretary's week: scores and points, the auxiliary inputs, a team listed with U, and
// the sheet with the closing question and next week.
const std::vector<Keys> week = {
    {"", "PLEASE WAIT LOADING DATA"},
    {"9", main_menu},
    {"5", "TYPE THE NAME OF THE PLAYER"},
    {"keane\r", "<Q> TO ESCAPE"},
    {"41\r", "E   ENTER POINTS", "<Q> TO ESCAPE"},
    {"E", "ENTER POINTS ?"},
    {"2\r", "E   ENTER POINTS", "ENTER POINTS ?"},
    {"C", "TYPE THE NAME OF THE PLAYER"},
    {"anderson\r", "<Q> TO ESCAPE"},
    {"44\r", "E   ENTER POINTS", "<Q> TO ESCAPE"},
    {"E", "ENTER POINTS ?"},
    {"1.5\r", "E   ENTER POINTS", "ENTER POINTS ?"},  // 11
    {"M", main_menu},
    {"6", "TO END ENTRIES IN THE FOLLOWING FOUR CATAGORIES"},
    {"keane\r", "SUBSTITUTING FOR WHO?"},
    {"anderson\r", "ANDERSON BILL"},  // 15
    {"\r\r\rpet\r\rhend\ryoung\rpet\rcamp\r", "Y/N"},
    {"n", main_menu},
    {"7", "DISPLAY TEAM AND HDCP."},
    {"1\r", "ENTER FOR MAIN MENU"},
    {"u\r", main_menu},  // 20
    {"p", "Y/N"},
    {"y", "ENTER MATCH DATE:?"},
    {"JULY 1\r", "PRESS <S>"},
    {"s", "THIS WEEKS"},
    {"1\r2\r", "SECOND PAIR OF TEAMS"},
    {"3\r4\r", "THIRD PAIR OF TEAMS"},                      // 26
    {"5\r6\r7\r8\r", "ARE YOU SATISFIED WITH THIS WEEKS"},  // 27
    {"y", "ENTER MATCH DATE:?"},
    {"JULY 8\rs", "NEXT WEEKS"},
    {"1\r3\r", "SECOND PAIR OF TEAMS"},
    {"2\r4\r", "THIRD PAIR OF TEAMS"},  // 31
    {"5\r7\r6\r8\r", main_menu},
};

// After the work is back at the main menu: a team listed and its points updated, which reads
// the week's points and line-ups, and then the save.
const std::vector<Keys> use_the_week = {
    {"7", "DISPLAY TEAM AND HDCP."}, {"1\r", "ENTER FOR MAIN MENU"}, {"u\r", main_menu}};
const std::vector<Keys> save_and_exit = {
    {"x", "X) EXIT THE PROGRAM"}, {"s", "CURRENT DATA HAS BEEN SAVED"}, {"", "X) EXIT THE PROGRAM", "SAVED"}};

struct LeagueRun {
  LeagueRun() { fs::copy_file(fs::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT", dir.path / "LEAGDAT"); }
  std::unique_ptr<PtySession> start() {
    return std::make_unique<PtySession>(std::vector<std::string>{FAIRWICK_BINARY, "--printer", "printer.txt"},
                                        dir.path.string());
  }
  std::string league() const { return file_contents(dir.path / "LEAGDAT"); }
  fs::path journal() const { return dir.path / league::journal_file_name; }
  TempDir dir;
};

::testing::AssertionResult shows(PtySession& s, const Keys& k) {
  const bool ok = s.wait_for([&] {
    const std::string screen = s.dump();
    return screen.find(k.shows) != std::string::npos &&
           (k.gone.empty() || screen.find(k.gone) == std::string::npos);
  });
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "after '" << k.keys << "' no '" << k.shows << "'\n" << s.dump();
}

::testing::AssertionResult play(PtySession& s, const std::vector<Keys>& keys, std::size_t from = 0,
                                std::size_t to = std::string::npos) {
  for (std::size_t i = from; i < keys.size() && i < to; ++i) {
    s.send(keys[i].keys);
    if (auto ok = shows(s, keys[i]); !ok) return ok;
  }
  return ::testing::AssertionSuccess();
}

// Saves from the main menu and ends.
::testing::AssertionResult save(PtySession& s) {
  if (auto ok = play(s, save_and_exit); !ok) return ok;
  s.send("x");
  if (const int status = s.wait_exit(); status != 0)
    return ::testing::AssertionFailure() << "exit status " << status << "\n" << s.dump();
  return ::testing::AssertionSuccess();
}

// The week's first `steps`, then `leave` back to the main menu, then `then`, saved.
std::string uninterrupted(std::size_t steps, const std::vector<Keys>& leave, const std::vector<Keys>& then) {
  LeagueRun run;
  auto s = run.start();
  EXPECT_TRUE(play(*s, week, 0, steps));
  EXPECT_TRUE(play(*s, leave));
  EXPECT_TRUE(play(*s, then));
  EXPECT_TRUE(save(*s));
  return run.league();
}

enum class End { kill, hang_up, term };

void end(PtySession& s, End how) {
  if (how == End::hang_up) {
    s.hang_up();
  } else {
    ::kill(s.pid(), how == End::kill ? SIGKILL : SIGTERM);
  }
  EXPECT_NE(s.wait_exit(), -1);
}

// Starts again on what the run left: R at the notice, then `then`, saved.
std::string recovered(LeagueRun& run, const std::vector<Keys>& then) {
  auto s = run.start();
  EXPECT_TRUE(play(*s, {{"", "PLEASE WAIT LOADING DATA"}, {"9", found}, {"r", main_menu}}));
  EXPECT_TRUE(play(*s, then));
  EXPECT_TRUE(save(*s));
  EXPECT_FALSE(fs::exists(run.journal())) << "a save leaves no journal";
  return run.league();
}

TEST(JournalE2e, EndedAtAnyMomentTheWorkComesBackAsItStood) {
  const struct {
    const char* moment;
    std::size_t steps;        // of the week, done before the end
    std::vector<Keys> leave;  // from there to the main menu, changing nothing
  } moments[] = {
      {"new scores and points", 12, {{"M", main_menu}}},
      {"the auxiliary inputs", 16, {{"\r\r\r\r\r", main_menu}}},
      {"after a team listing with U", 21, {}},
      {"the pairs before the closing question",
       27,
       {{"5\r6\r7\r8\r", "ARE YOU SATISFIED"}, {"n", main_menu}}},
      {"at the closing question", 28, {{"n", main_menu}}},
      {"next week's pairs after the closing question", 32, {{"5\r7\r6\r8\r", main_menu}}},
  };
  for (const auto& m : moments) {
    SCOPED_TRACE(m.moment);
    const std::string expected = uninterrupted(m.steps, m.leave, use_the_week);
    for (const End how : {End::kill, End::hang_up, End::term}) {
      SCOPED_TRACE(how == End::kill ? "kill -9" : how == End::term ? "SIGTERM" : "terminal closed");
      LeagueRun run;
      {
        auto s = run.start();
        ASSERT_TRUE(play(*s, week, 0, m.steps));
        end(*s, how);
      }
      ASSERT_TRUE(fs::exists(run.journal()));
      EXPECT_EQ(recovered(run, use_the_week), expected);
    }
  }
}

// A league file as the program writes it.
std::string canonical(const std::string& bytes) {
  league::League lg;
  league::parse_league(bytes, lg);
  return league::format_league(lg);
}

// The run ended without a word at random moments, in the middle of its work too: what comes
// back is always a whole league the run had at one of its key waits.
TEST(JournalE2e, RandomKillsAlwaysGiveBackAStateOfAKeyWait) {
  // The states of an uninterrupted run, as it kept them at each screen.
  std::set<std::string> states;
  {
    LeagueRun run;
    states.insert(canonical(run.league()));
    auto s = run.start();
    for (std::size_t i = 0; i < week.size(); ++i) {
      ASSERT_TRUE(play(*s, week, i, i + 1));
      if (fs::exists(run.journal())) {
        const auto kept = league::decode_journal(file_contents(run.journal()));
        ASSERT_TRUE(kept.has_value());
        states.insert(kept->league);
      }
    }
  }
  std::mt19937 random(21);
  for (int n = 0; n < 12; ++n) {
    const std::size_t steps = 2 + random() % (week.size() - 2);
    const bool wait = random() % 2 == 0;  // else the kill comes while the keys are at work
    SCOPED_TRACE(::testing::Message()
                 << "run " << n << ": " << steps << " steps" << (wait ? "" : ", cut short"));
    LeagueRun run;
    {
      auto s = run.start();
      ASSERT_TRUE(play(*s, week, 0, steps - 1));
      s->send(week[steps - 1].keys);
      if (wait) {
        ASSERT_TRUE(shows(*s, week[steps - 1]));
      }
      end(*s, End::kill);
    }
    if (!fs::exists(run.journal())) {
      EXPECT_TRUE(states.count(canonical(run.league()))) << "nothing changed yet";
      continue;
    }
    const auto kept = league::decode_journal(file_contents(run.journal()));
    ASSERT_TRUE(kept.has_value()) << "never a damaged journal";
    EXPECT_TRUE(states.count(kept->league)) << kept->league;
    const std::string back = recovered(run, {});
    EXPECT_TRUE(states.count(back)) << back;
  }
}

// A run ended with scores typed and not saved: its league as the journal holds it.
std::string leave_unsaved_work(LeagueRun& run) {
  auto s = run.start();
  EXPECT_TRUE(play(*s, week, 0, 12));
  end(*s, End::kill);
  const auto kept = league::decode_journal(file_contents(run.journal()));
  EXPECT_TRUE(kept.has_value());
  return kept ? kept->league : std::string();
}

std::vector<std::string> kept_leagues(const LeagueRun& run) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(run.dir.path / "LEAGDAT.history"))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(JournalE2e, ExitWithoutSavingSetsTheWorkAsideAndRestoreBringsItBack) {
  LeagueRun run;
  const std::string demo = run.league();
  {
    auto s = run.start();
    ASSERT_TRUE(play(*s, week, 0, 13));
    ASSERT_TRUE(play(*s, {{"x", "X) EXIT THE PROGRAM"}}));
    s->send("x");
    EXPECT_EQ(s->wait_exit(), 0);
    EXPECT_NE(s->transcript().find("--restore"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(run.journal()));
  EXPECT_EQ(run.league(), demo);
  const std::vector<std::string> names = kept_leagues(run);
  ASSERT_EQ(names.size(), 1u);
  const Finished restored = run_fairwick({"--restore", names[0]}, run.dir.path);
  EXPECT_EQ(restored.status, 0) << restored.err;
  // The same keys, saved, give the league put back.
  EXPECT_EQ(run.league(), uninterrupted(13, {}, {}));
}

TEST(JournalE2e, DAtTheNoticeSetsItAsideAndTheLeagueFileStays) {
  LeagueRun run;
  const std::string demo = run.league();
  const std::string work = leave_unsaved_work(run);
  {
    auto s = run.start();
    ASSERT_TRUE(play(*s, {{"", "PLEASE WAIT LOADING DATA"}, {"9", found}, {"q", found}, {"d", main_menu}}));
    ASSERT_TRUE(play(*s, {{"x", "X) EXIT THE PROGRAM"}}));
    s->send("x");
    EXPECT_EQ(s->wait_exit(), 0);
  }
  EXPECT_FALSE(fs::exists(run.journal()));
  EXPECT_EQ(run.league(), demo);
  const std::vector<std::string> names = kept_leagues(run);
  ASSERT_EQ(names.size(), 1u) << "an exit with nothing changed sets nothing aside";
  EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT.history" / names[0]), work);
}

TEST(JournalE2e, TheActionsRecoverDiscardAndMention) {
  LeagueRun run;
  const Finished none = run_fairwick({"--recover"}, run.dir.path);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no work was left unsaved"), std::string::npos) << none.err;
  EXPECT_EQ(run_fairwick({"--discard-unsaved"}, run.dir.path).status, 1);

  const std::string demo = run.league();
  const std::string work = leave_unsaved_work(run);
  const Finished csv = run_fairwick({"--export-csv", "-"}, run.dir.path);
  EXPECT_EQ(csv.status, 0);
  EXPECT_NE(csv.err.find("LEAGDAT.unsaved holds work that was not saved"), std::string::npos) << csv.err;
  EXPECT_EQ(run_fairwick({"--history"}, run.dir.path).err, csv.err);

  {
    // The lock keeps them away from a journal in use.
    auto s = run.start();
    ASSERT_TRUE(play(*s, {{"", "PLEASE WAIT LOADING DATA"}, {"9", found}}));
    for (const char* action : {"--recover", "--discard-unsaved"}) {
      const Finished refused = run_fairwick({action}, run.dir.path);
      EXPECT_EQ(refused.status, 1);
      EXPECT_NE(refused.err.find("already open in FAIRWICK"), std::string::npos) << refused.err;
    }
    end(*s, End::kill);
  }
  const Finished discarded = run_fairwick({"--discard-unsaved"}, run.dir.path);
  EXPECT_EQ(discarded.status, 0) << discarded.err;
  EXPECT_NE(discarded.out.find("--restore"), std::string::npos) << discarded.out;
  {
    // The command it names puts back a league the history holds.
    const std::size_t at = discarded.out.find("--restore ") + 10;
    const std::string which = discarded.out.substr(at, discarded.out.find(' ', at) - at);
    EXPECT_TRUE(fs::is_regular_file(run.dir.path / "LEAGDAT.history" / which)) << discarded.out;
  }
  EXPECT_FALSE(fs::exists(run.journal()));
  EXPECT_EQ(run.league(), demo);

  EXPECT_EQ(leave_unsaved_work(run), work);
  const Finished recovered_work = run_fairwick({"--recover"}, run.dir.path);
  EXPECT_EQ(recovered_work.status, 0) << recovered_work.err;
  EXPECT_NE(recovered_work.out.find("are dropped"), std::string::npos) << recovered_work.out;
  EXPECT_EQ(run.league(), work);
  EXPECT_FALSE(fs::exists(run.journal()));
  EXPECT_EQ(run_fairwick({"--export-csv", "-"}, run.dir.path).err, "");
}

TEST(JournalE2e, ADamagedJournalIsRefusedAndKept) {
  LeagueRun run;
  const std::string demo = run.league();
  std::string work = leave_unsaved_work(run);
  std::string bytes = file_contents(run.journal());
  bytes.resize(bytes.size() - 40);
  std::ofstream(run.journal(), std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_EQ(run_fairwick({"--recover"}, run.dir.path).status, 1);
  EXPECT_EQ(run.league(), demo);
  {
    auto s = run.start();
    ASSERT_TRUE(play(*s, {{"", "PLEASE WAIT LOADING DATA"},
                          {"9", "WORK THAT WAS NOT SAVED CANNOT BE USED"},
                          {" ", main_menu}}));
    ASSERT_TRUE(play(*s, save_and_exit));
  }
  EXPECT_EQ(run.league(), demo);
  EXPECT_FALSE(fs::exists(run.journal()));
  EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT.unsaved.damaged"), bytes);
}

// A small file system of its own, full or read-only; only where it can be mounted (root).
TEST(JournalE2e, ADiskThatTakesNoJournalIsSaidAndTheRunGoesOn) {
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "full");
    TempDir mount_point;
    if (::mount("tmpfs", mount_point.path.c_str(), "tmpfs", 0, "size=256k") != 0) {
      GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root): " << std::strerror(errno);
    }
    struct Unmount {
      const fs::path& at;
      ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mount_point.path};
    fs::copy_file(fs::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT", mount_point.path / "LEAGDAT");
    if (read_only) {
      ASSERT_EQ(::mount(nullptr, mount_point.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
      std::ofstream filler(mount_point.path / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    PtySession s({FAIRWICK_BINARY, "--printer", "/dev/null"}, mount_point.path.string());
    ASSERT_TRUE(play(s, week, 0, 4));
    s.send("41\r");
    ASSERT_TRUE(shows(s, {"", "THE WORK CANNOT BE KEPT ON THE DISK"}));
    ASSERT_TRUE(play(s, {{" ", "E   ENTER POINTS", "CANNOT BE KEPT"},
                         {"E", "ENTER POINTS ?"},
                         {"2\r", "E   ENTER POINTS", "ENTER POINTS ?"},  // said once
                         {"M", main_menu},
                         {"x", "X) EXIT THE PROGRAM"}}));
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_FALSE(fs::exists(mount_point.path / league::journal_file_name));
  }
}

}  // namespace
}  // namespace fairwick::e2e
