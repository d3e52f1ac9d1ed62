// The members' page and text built from leagues in memory: league texts as page text, the
// saved weeks of a season, shared ranks and the 72 columns of the text.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "league/publish.hpp"
#include "storage/league_file.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

League small() {
  League lg;
  EXPECT_TRUE(parse_league(fairwick::testing::small_league_file, lg).complete);
  return lg;
}

TEST(Publish, LeagueTextsAreTextNeverMarkup) {
  const struct {
    const char* code_page;
    const char* page;
  } cases[] = {
      {"<script>", "&lt;script&gt;"},
      {"A&B", "A&amp;B"},
      {"\"Q\" 'S'", "&quot;Q&quot; &#39;S&#39;"},
      {"\x1b[31m\x07", "\xE2\x86\x90[31m\xE2\x80\xA2"},  // ESC and BEL as the console's glyphs
      {"M\x9a"
       "LLER \x81",
       "M\xC3\x9CLLER \xC3\xBC"},
  };
  for (const auto& c : cases) EXPECT_EQ(html_text(c.code_page), c.page) << c.code_page;
  EXPECT_EQ(html_text(std::string_view("A\0B", 3)), "A B");

  League lg = small();
  lg.roster.player_name[1] = "<img src=x onerror=alert(1)>";
  const std::string page = publish_league(lg, "2027-01-06 21:30:00", {}).page;
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

// The season table's first column: the day of each saved week.
std::vector<std::string> weeks_of(const std::string& page) {
  std::vector<std::string> days;
  const std::regex day("<tr><th scope=\"row\"><time>([^<]*)</time>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), day); it != std::sregex_iterator(); ++it)
    days.push_back((*it)[1]);
  return days;
}

TEST(Publish, TheLastSaveOfADayStandsForItAndTheLeagueEndsTheSeason) {
  const League now = small();
  const auto saved = [&](const char* time, const char* team_1) {
    SavedLeague s{time, now};
    s.league.teams.team_points[1] = team_1;
    return s;
  };
  // In no order, as a folder lists them.
  const std::vector<SavedLeague> kept = {
      saved("2026-12-30 19:00:00", "7"),     saved("2026-12-23 19:00:00", "3"),
      saved("2026-12-30 08:00:00", "999.5"),  // the same day's earlier save
      saved("2027-01-06 18:00:00", "888.5"),  // the league's own day: the league stands for it
      saved("2027-02-01 10:00:00", "777.5"),  // stamped after the league itself
  };
  const std::string page = publish_league(now, "2027-01-06 21:30:00", kept).page;
  EXPECT_EQ(weeks_of(page), (std::vector<std::string>{"2026-12-23", "2026-12-30", "2027-01-06"}));
  for (const char* gone : {">999.5<", ">888.5<", ">777.5<"})
    EXPECT_EQ(page.find(gone), std::string::npos) << gone;
  EXPECT_NE(page.find("<svg class=\"chart\""), std::string::npos);

  // One saved week or none: the charts are promised, not drawn.
  for (const auto& few : {std::vector<SavedLeague>{}, std::vector<SavedLeague>{kept[3]}}) {
    const std::string early = publish_league(now, "2027-01-06 21:30:00", few).page;
    EXPECT_EQ(early.find("<svg class=\"chart\""), std::string::npos);
    EXPECT_NE(early.find("The charts of the season will follow"), std::string::npos);
    EXPECT_TRUE(weeks_of(early).empty());
  }
}

TEST(Publish, EqualPointsShareARankAndTheTextKeepsTo72Columns) {
  League lg = fairwick::testing::full_league();
  const char* points[] = {"", "30", "41.5", "30", "12", "41.5", "0", "0", "5", "5", "5", "60", "-2"};
  for (int t = 1; t <= max_teams; ++t) lg.teams.team_points[t] = points[t];
  lg.settings.league_name = std::string(90, 'N');
  lg.roster.player_name[1] = std::string(40, '\xDB');  // a full block, three bytes in UTF-8
  lg.roster.total_points[1] = "-1.234567E+38";
  const PublishedLeague out = publish_league(lg, "2027-01-06 21:30:00", {});
  const std::string expected =
      "TEAM STANDINGS\n"
      "Rank  Team          Points\n"
      "   1  Team 11           60\n"
      "   2  Team 2          41.5\n"
      "   2  Team 5          41.5\n"
      "   4  Team 1            30\n"
      "   4  Team 3            30\n"
      "   6  Team 4            12\n"
      "   7  Team 8             5\n"
      "   7  Team 9             5\n"
      "   7  Team 10            5\n"
      "  10  Team 6             0\n"
      "  10  Team 7             0\n"
      "  12  Team 12           -2\n";
  EXPECT_NE(out.standings.find(expected), std::string::npos) << out.standings;
  EXPECT_NE(out.page.find("<tr><td class=\"num\">2</td><th scope=\"row\">Team 5</th>"), std::string::npos);
  std::size_t from = 0;
  while (from < out.standings.size()) {
    const std::size_t end = out.standings.find('\n', from);
    ASSERT_NE(end, std::string::npos);
    const std::string line = out.standings.substr(from, end - from);
    std::size_t columns = 0;
    for (const char ch : line) columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_LE(columns, static_cast<std::size_t>(text_columns)) << line;
    from = end + 1;
  }
}

}  // namespace
}  // namespace fairwick::league
