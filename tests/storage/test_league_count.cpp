// A league file whose first field announces more players than it holds: cut short exactly
// after a player, it is reported as not read to its end, and the first save keeps it.
#include <gtest/gtest.h>

#include <string>

#include "storage/league_file.hpp"
#include "support/harness.hpp"

namespace fairwick::league {
namespace {

using app::Step;

// A league of `players` complete players, its first field replaced by `count`.
std::string league_file(int players, const std::string& count) {
  League lg;
  lg.settings.team_size = "4";
  lg.settings.team_count = "6";
  for (int p = 1; p <= players; ++p) {
    lg.roster.player_name[p] = "PLAYER " + std::to_string(p);
    for (int k = 1; k <= score_slots; ++k) lg.roster.score[p][k] = std::to_string(70 + k);
    lg.roster.handicap[p] = "10";
    lg.roster.team_no[p] = "1";
    lg.roster.total_points[p] = "0";
  }
  lg.roster.player_count = static_cast<float>(players);
  std::string bytes = format_league(lg);
  return count + bytes.substr(bytes.find(','));
}

TEST(LeagueCount, ACountTheFileDoesNotFillIsAFileNotReadToItsEnd) {
  const struct {
    int players;
    const char* count;
    bool complete;
  } cases[] = {
      {36, " 36", true},  {36, "36.5", true}, {36, "37", false},   {36, "100", false}, {36, "101", false},
      {36, "200", false}, {100, "100", true}, {100, "101", false}, {0, " 0", true},    {0, "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.count) + " with " + std::to_string(c.players));
    League lg;
    const LoadReport report = parse_league(league_file(c.players, c.count), lg);
    EXPECT_EQ(report.complete, c.complete);
    EXPECT_EQ(report.players_read, c.players);
    EXPECT_EQ(lg.players(), c.players);
  }
}

TEST(LeagueCount, TheStartUpSaysSoAndTheFirstSaveKeepsTheFile) {
  fairwick::testing::TestApp t;
  const std::string file = league_file(36, "37");
  t.files.files[league_file_name] = file;
  t.keys.hold();
  t.keys.add(" ");  // past the title
  EXPECT_TRUE(t.run_program());
  EXPECT_EQ(t.row(10), "                 THE FILE LEAGDAT COULD NOT BE READ TO ITS END");
  EXPECT_EQ(t.row(12), "                36 PLAYERS WERE READ COMPLETELY AND ARE IN MEMORY.");
  t.keys.type(" xS");
  EXPECT_TRUE(t.run_from(Step::main_menu));
  EXPECT_EQ(t.files.files[backup_file_name], file);
  EXPECT_EQ(t.files.files[league_file_name], league_file(36, " 36"));
}

}  // namespace
}  // namespace fairwick::league
