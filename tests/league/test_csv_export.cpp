// The league as CSV: the quoting of RFC 4180, the code page as UTF-8, and the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/csv_export.hpp"
#include "league/unicode_text.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

TEST(CsvExport, QuotesOnlyWhatNeedsIt) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"SMITH JOHN", "SMITH JOHN"},
      {"", ""},
      {"O'NEIL, PAT", "\"O'NEIL, PAT\""},
      {"SMITH \"BUD\"", "\"SMITH \"\"BUD\"\"\""},
      {"\"", "\"\"\"\""},
      {"TWO\r\nLINES", "\"TWO\r\nLINES\""},
      {"LF\nONLY", "\"LF\nONLY\""},
      {" BLANKS ", " BLANKS "},
  };
  for (const auto& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

TEST(CsvExport, TheCodePageBecomesUtf8AndBack) {
  EXPECT_EQ(utf8_text("M\x81LLER"), "M\xC3\xBCLLER");                    // ü
  EXPECT_EQ(utf8_text("\xA5\xE1\xB3"), "\xC3\x91\xC3\x9F\xE2\x94\x82");  // Ñ ß │
  EXPECT_EQ(code_page_text("M\xC3\xBCller"), std::optional<std::string>("M\x81ller"));
  EXPECT_EQ(code_page_text("plain"), std::optional<std::string>("plain"));
  EXPECT_FALSE(code_page_text("\xE2\x82\xAC"));  // the euro sign is not in the code page
  EXPECT_FALSE(code_page_text("\xC3"));          // cut short
  EXPECT_FALSE(code_page_text("\xC0\xBC"));      // an overlong "<"
  EXPECT_FALSE(code_page_text("TAB\tBED"));      // control characters are no name
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  EXPECT_EQ(from, text.size()) << "every line ends in CR LF";
  return lines;
}

TEST(CsvExport, OneRowPerPlayerAndTheTeamsInATableOfTheirOwn) {
  League lg;
  ASSERT_TRUE(parse_league(fairwick::testing::small_league_file, lg).complete);
  lg.roster.player_name[2] = "M\x81LLER, AL";
  lg.roster.total_points[2] = "-3.5";
  const std::vector<std::string> lines = lines_of(players_csv(lg));
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0],
            "No,Name,Team,Score 1,Score 2,Score 3,Score 4,Score 5,Score 6,Score 7,Score 8,Score 9,Score 10,"
            "Score 11,Score 12,Score 13,Score 14,Score 15,Score 16,Score 17,Score 18,Score 19,Score 20,"
            "Handicap,Playing handicap,Points");
  // Slots without a score are empty cells, not 0; the handicap as the listing means it.
  EXPECT_EQ(lines[1], "1,SMITH JOHN,1,,,,,,,,,92,88,95,90,85,99,87,91,93,89,86,94,14.42,14,12");
  EXPECT_EQ(lines[2], "2,\"M\xC3\xBCLLER, AL\",S,80,80,80,80,80,80,80,79,79,79,,,,,,,,,,,5.01,5,-3.5");
  const std::vector<std::string> teams = lines_of(teams_csv(lg));
  ASSERT_EQ(teams.size(), 3U);
  EXPECT_EQ(teams[0], "Team,Team points");
  EXPECT_EQ(teams[1], "1,12");
  EXPECT_EQ(teams[2], "2,10.5");

  // A count of teams that is no number lists all twelve; no players, no player rows.
  lg.settings.team_count = "X";
  lg.set_players(0);
  EXPECT_EQ(lines_of(players_csv(lg)).size(), 1U);
  const std::vector<std::string> all = lines_of(teams_csv(lg));
  ASSERT_EQ(all.size(), 1U + 12U);
  EXPECT_EQ(all[12], "12,0");
}

// A text that a spreadsheet would take for a formula is kept a text; numbers stay numbers.
TEST(CsvExport, TextsThatLookLikeFormulasAreReadAsText) {
  const struct {
    const char* text;
    const char* cell;
  } cases[] = {
      {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
      {"+SMITH", "'+SMITH"},
      {"-SMITH", "'-SMITH"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"-", "'-"},
      {"SMITH = JONES", "SMITH = JONES"},
      {"-3", "-3"},
      {"-3.5", "-3.5"},
      {"+2", "+2"},
      {"1E+07", "1E+07"},
      {"-1+2", "'-1+2"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(spreadsheet_text(c.text), c.cell) << c.text;

  League lg;
  ASSERT_TRUE(parse_league(fairwick::testing::small_league_file, lg).complete);
  lg.roster.player_name[1] = "=1+1";
  lg.roster.team_no[1] = "-1";
  lg.roster.score[1][20] = "@A1";  // no score to the rule: an empty cell
  const std::string row = lines_of(players_csv(lg))[1];
  EXPECT_EQ(row.substr(0, 10), "1,'=1+1,-1") << row;
  EXPECT_EQ(row.find('@'), std::string::npos) << row;
}

TEST(CsvExport, TheTeamsFileIsNamedBesideTheFirst) {
  const struct {
    const char* players;
    const char* teams;
  } cases[] = {
      {"league.csv", "league-teams.csv"},
      {"out", "out-teams"},
      {"dir.v2/week 3.csv", "dir.v2/week 3-teams.csv"},
      {"/tmp/a.b.csv", "/tmp/a.b-teams.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(teams_file_beside(c.players), c.teams) << c.players;
}

}  // namespace
}  // namespace fairwick::league
