// Reading and writing the league file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/league_file.hpp"
#include "support/harness.hpp"

namespace fairwick::league {
namespace {

using app::Step;
using fairwick::testing::MemoryStore;
using fairwick::testing::small_league_file;

TEST(LeagueFile, LoadsEveryField) {
  League lg;
  const LoadReport report = parse_league(small_league_file, lg);
  EXPECT_TRUE(report.complete);
  EXPECT_EQ(lg.players(), 2);
  EXPECT_EQ(lg.settings.team_size, "4");
  EXPECT_EQ(lg.settings.league_name, "MAPLE LEAGUE");
  EXPECT_EQ(lg.settings.league_day, "TUESDAY");
  EXPECT_EQ(lg.teams.team_points[1], "12");
  EXPECT_EQ(lg.teams.team_points[2], "10.5");
  EXPECT_EQ(lg.teams.team_points[12], "0");
  EXPECT_EQ(lg.settings.team_count, "2");
  EXPECT_EQ(lg.settings.holes, 18);
  EXPECT_EQ(lg.settings.sub_coordinator, "JOHN DOE 555-1234");
  EXPECT_EQ(lg.settings.president, "BOB POE 555-1111");
  EXPECT_EQ(lg.settings.course_par, 72);
  EXPECT_EQ(lg.settings.handicap_method, 20);
  EXPECT_EQ(lg.reserved_fields.text, "");
  EXPECT_EQ(lg.roster.player_name[2], "JONES AL");
  EXPECT_EQ(lg.roster.score[1][9], "92");
  EXPECT_EQ(lg.roster.score[1][20], "94");
  EXPECT_EQ(lg.roster.handicap[1], "14.42");
  EXPECT_EQ(lg.roster.team_no[2], "S");
  EXPECT_EQ(lg.roster.total_points[2], "3.5");
  EXPECT_EQ(lg.roster.week_points[1], 0);
}

TEST(LeagueFile, LoadAndSaveGiveTheSameBytes) {
  League lg;
  parse_league(small_league_file, lg);
  EXPECT_EQ(format_league(lg), small_league_file);

  // Reserved fields and odd texts survive as they were read.
  const std::string odd =
      " 1,4,A,B,1,2,3,4,5,6,7,8,9,10,11,-1.5,12, 9 \r\n"
      ",,, 36 , 13 , 1.5 ,-2 , 1E+07 ,KEEP ME\r\n"
      "\"SMITH, JOHN\",\"TWO\r\nLINES\",,,,,,,,,,\r\n"
      ",,,,,,,,,-1.5,01,\r\n";
  League other;
  parse_league(odd, other);
  EXPECT_EQ(other.roster.player_name[1], "SMITH, JOHN");
  EXPECT_EQ(other.reserved_fields.numbers[2], 1e7f);
  EXPECT_EQ(format_league(other), odd);
}

TEST(LeagueFile, TheExampleLeaguesAndAFullLeagueKeepTheirBytes) {
  for (const char* name : {"demo", "new"}) {
    DiskStore store(std::string(FAIRWICK_EXAMPLES) + "/" + name);
    const FileRead file = store.read(league_file_name);
    ASSERT_TRUE(file.exists) << name;
    League lg;
    EXPECT_TRUE(parse_league(file.bytes, lg).complete) << name;
    EXPECT_EQ(format_league(lg), file.bytes) << name;
  }

  const std::string bytes = format_league(fairwick::testing::full_league());
  League back;
  EXPECT_TRUE(parse_league(bytes, back).complete);
  EXPECT_EQ(back.players(), max_players);
  EXPECT_EQ(back.roster.player_name[100], "PLAYER 100");
  EXPECT_EQ(format_league(back), bytes);
}

// Formed field by field: counts and held numbers in their number texts (a trailing blank
// behind every held number, none behind the count), texts as held, a comma inside a text in
// quotes, twelve team points whatever the number of teams, CR LF after every line.
TEST(LeagueFile, BytesOfASmallLeagueFieldByField) {
  League lg;
  LeagueSettings& s = lg.settings;
  s.team_size = "4";
  s.league_name = "OAK HILLS";
  s.league_day = "MONDAY";
  lg.teams.team_points[1] = " 12";  // as the team listing leaves it, with its sign blank
  lg.teams.team_points[2] = "-3.5";
  s.team_count = "2";
  s.holes = 9;
  s.sub_coordinator = "ANN 555-1";
  s.handicapper = "BEN 555-2";
  s.president = "CY 555-3";
  s.course_par = 36;
  s.handicap_method = 13;
  lg.reserved_fields.numbers = {0, 2.5f, -1};
  PlayerRoster& r = lg.roster;
  r.player_count = 2;
  r.player_name[1] = "SMITH, JOHN";
  for (int k = 1; k <= 7; ++k) r.score[1][k] = "0";
  for (int k = 8; k <= 20; ++k) r.score[1][k] = std::to_string(32 + k);
  r.handicap[1] = "-1.3";
  r.team_no[1] = "1";
  r.total_points[1] = "12.5";
  r.week_points[1] = 4;  // never stored
  r.player_name[2] = "LEE";
  r.team_no[2] = "S";
  r.total_points[2] = "0";

  const std::string expected =
      " 2,4,OAK HILLS,MONDAY, 12,-3.5,,,,,,,,,,,2, 9 \r\n"
      "ANN 555-1,BEN 555-2,CY 555-3, 36 , 13 , 0 , 2.5 ,-1 ,\r\n"
      "\"SMITH, JOHN\",0,0,0,0,0,0,0,40,41,42,43\r\n"
      "44,45,46,47,48,49,50,51,52,-1.3,1,12.5\r\n"
      "LEE,,,,,,,,,,,\r\n"
      ",,,,,,,,,,S,0\r\n";
  EXPECT_EQ(format_league(lg), expected);

  League back;
  EXPECT_TRUE(parse_league(expected, back).complete);
  EXPECT_EQ(back.teams.team_points[1], "12");  // the blank is gone
  EXPECT_EQ(back.roster.player_name[1], "SMITH, JOHN");
  EXPECT_EQ(back.roster.score[1][8], "40");
  EXPECT_EQ(back.roster.handicap[1], "-1.3");
  EXPECT_EQ(back.roster.score[2][20], "");
  EXPECT_EQ(back.roster.week_points[1], 0);
  EXPECT_EQ(back.reserved_fields.numbers[1], 2.5f);
  EXPECT_EQ(back.reserved_fields.numbers[2], -1);
  EXPECT_EQ(back.settings.holes, 9);
  EXPECT_EQ(back.settings.handicap_method, 13);
  std::string again = expected;
  again.replace(again.find(", 12,"), 5, ",12,");
  EXPECT_EQ(format_league(back), again);
}

TEST(LeagueFile, EmptyLeagueIsTwoLines) {
  League lg;
  lg.settings.holes = 18;
  const std::string bytes = format_league(lg);
  EXPECT_EQ(bytes, " 0,,,,,,,,,,,,,,,,, 18 \r\n,,, 0 , 0 , 0 , 0 , 0 ,\r\n");
  League back;
  EXPECT_TRUE(parse_league(bytes, back).complete);
  EXPECT_EQ(back.players(), 0);
}

TEST(LeagueFile, ItemRules) {
  // Blanks around texts go; a team points text ' 12' comes back as '12'; LF-only lines work.
  League lg;
  parse_league(" 0 ,  4  ,  NAME  , DAY , 12,,,,,,,,,,,,8 , 18\n,,,72,20,0,0,0,\n", lg);
  EXPECT_EQ(lg.settings.team_size, "4");
  EXPECT_EQ(lg.settings.league_name, "NAME");
  EXPECT_EQ(lg.teams.team_points[1], "12");
  EXPECT_EQ(lg.settings.team_count, "8");
  EXPECT_EQ(lg.settings.course_par, 72);
}

// Each of these ends a line once, wherever it stands, also mixed within one file.
TEST(LeagueFile, LineEndsOfEveryKindReadAsOne) {
  const std::string crlf = small_league_file;
  const auto with_ends = [&crlf](std::vector<std::string> ends) {
    std::string out;
    std::size_t n = 0;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
      if (crlf.compare(i, 2, "\r\n") == 0) {
        out += ends[n++ % ends.size()];
        ++i;
      } else {
        out += crlf[i];
      }
    }
    return out;
  };
  const struct {
    const char* name;
    std::vector<std::string> ends;
  } cases[] = {
      {"CR LF", {"\r\n"}},      {"LF", {"\n"}},      {"CR", {"\r"}},
      {"CR CR LF", {"\r\r\n"}}, {"LF CR", {"\n\r"}}, {"mixed", {"\r\r\n", "\n", "\n\r", "\r", "\r\n"}},
  };
  for (const auto& c : cases) {
    League lg;
    const LoadReport report = parse_league(with_ends(c.ends), lg);
    EXPECT_TRUE(report.complete) << c.name;
    EXPECT_EQ(report.players_read, 2) << c.name;
    EXPECT_EQ(format_league(lg), crlf) << c.name;
  }
  // An empty line is an empty item, in any style: the fields after it move on by one.
  League lg;
  parse_league(" 0,4,NAME\n\r\n\rDAY", lg);
  EXPECT_EQ(lg.settings.league_name, "NAME");
  EXPECT_EQ(lg.settings.league_day, "");
  EXPECT_EQ(lg.teams.team_points[1], "DAY");
}

struct Truncation {
  const char* name;
  std::size_t keep;  // bytes of the small league kept
  bool complete;
  int players;
};

TEST(LeagueFile, FilesThatEndEarly) {
  const std::string full = small_league_file;
  const std::size_t after_first = full.find("JONES");
  const Truncation cases[] = {
      {"inside the league lines", 30, false, 0},
      {"inside the first player", after_first - 10, false, 0},
      {"after the first player", after_first, false, 1},  // the count names two
      {"inside the second player", full.size() - 5, false, 1},
  };
  for (const auto& c : cases) {
    League lg;
    const LoadReport report = parse_league(full.substr(0, c.keep), lg);
    EXPECT_EQ(report.complete, c.complete) << c.name;
    EXPECT_EQ(report.players_read, c.players) << c.name;
    EXPECT_EQ(lg.players(), c.players) << c.name;
  }
}

TEST(LeagueFile, CountsOutsideTheTable) {
  const std::string tail = "A,,,,,,,,,,,\r\n,,,,,,,,,1,1,1\r\n";
  const std::string league_lines = ",4,L,D,,,,,,,,,,,,,1, 18 \r\n,,, 72 , 20 , 0 , 0 , 0 ,\r\n";
  std::string players150;
  for (int p = 0; p < 150; ++p) players150 += tail;
  // The count decides what is read; players left behind it, or a count the file does not fill,
  // mean the file was not read to its end.
  const struct {
    std::string bytes;
    bool complete;
    int players;
  } cases[] = {
      {"-5" + league_lines + tail, false, 0},
      {" 0" + league_lines + tail, false, 0},
      {"ABC" + league_lines + tail, false, 0},
      {" 36" + league_lines + players150, false, 36},
      {" 150" + league_lines + players150, false, 100},        // more than the table holds
      {" 1E30" + league_lines + tail, false, 1},               // reading stops at the end of the file
      {" 2.5" + league_lines + tail + tail, true, 2},          // a fractional count
      {" 1" + league_lines + tail + "\r\n  \r\n\n", true, 1},  // blank lines after the last player
      {" 1" + league_lines + tail + "\x1a" + tail, true, 1},   // nothing counts after the end mark
      {"ABC" + league_lines, true, 0},
      {" 0" + league_lines, true, 0},
  };
  for (const auto& c : cases) {
    League lg;
    const LoadReport report = parse_league(c.bytes, lg);
    EXPECT_EQ(report.complete, c.complete) << c.bytes.substr(0, 10);
    EXPECT_EQ(report.players_read, c.players) << c.bytes.substr(0, 10);
    EXPECT_EQ(lg.players(), c.players) << c.bytes.substr(0, 10);
  }
}

TEST(LeagueFile, HostileBytesNeverBreakTheReader) {
  const std::string samples[] = {
      std::string(1, '\0'),   "\"",   "\"\r\n\"", ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
      std::string(5000, ','), "\x1a", " 3\x1a,4", std::string(100000, '9'),
      " 1,\"unterminated",
  };
  for (const auto& bytes : samples) {
    League lg;
    parse_league(bytes, lg);
    EXPECT_LE(lg.players(), max_players);
    format_league(lg);
  }
}

// A league file whose first field announces more players than it holds: cut short exactly
// after a player, it is reported as not read to its end, and the first save keeps it.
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

TEST(LeagueStore, MissingFile) {
  MemoryStore store;
  League lg;
  EXPECT_THROW(load_league(lg, store), LeagueFileMissing);
}

TEST(LeagueStore, ReadErrorIsIncomplete) {
  MemoryStore store;
  store.files[league_file_name] = small_league_file;
  store.fail_read = true;
  League lg;
  EXPECT_FALSE(load_league(lg, store).complete);
}

TEST(LeagueStore, BackupKeepsTheOldFileAndAFailedSaveChangesNothing) {
  MemoryStore store;
  store.files[league_file_name] = "OLD";
  League lg;
  parse_league(small_league_file, lg);
  save_league(lg, store, true);
  EXPECT_EQ(store.files[backup_file_name], "OLD");
  EXPECT_EQ(store.files[league_file_name], small_league_file);

  store.fail_replace = true;
  lg.settings.league_name = "CHANGED";
  EXPECT_THROW(save_league(lg, store, false), Failure);
  EXPECT_EQ(store.files[league_file_name], small_league_file);
}

}  // namespace
}  // namespace fairwick::league
