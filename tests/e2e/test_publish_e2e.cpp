// The members' page of the real program: a table of leagues and seasons published with
// --publish and read back by check_published.py (Python's html.parser against the league file
// and its history), checked by tidy, and opened in headless Chromium: printed to PDF on Letter
// and A4, shot at 1280 and 375 pixels wide, and measured for sideways scrolling at 375.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/run_program.hpp"
#include "storage/files.hpp"
#include "storage/history.hpp"
#include "storage/league_file.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;
namespace fs = std::filesystem;

bool on_path(const std::string& program) {
  return run_program({"/bin/sh", "-c", "command -v " + program}, fs::temp_directory_path()).status == 0;
}

league::League parsed(const std::string& bytes) {
  league::League lg;
  EXPECT_TRUE(league::parse_league(bytes, lg).complete);
  return lg;
}

std::string demo_file() { return file_contents(fs::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT"); }

// 100 players in 12 teams of 8, four substitutes, every score slot filled.
league::League big_league() {
  league::League lg = fairwick::testing::full_league();
  for (int t = 1; t <= league::max_teams; ++t)
    lg.teams.team_points[t] = std::to_string(20 + (t * 7) % 23) + ".5";
  lg.teams.team_points[4] = lg.teams.team_points[9];  // a shared rank
  return lg;
}

// Names that would be markup, script or terminal controls if they were let through.
league::League hostile_league() {
  league::League lg = parsed(demo_file());
  lg.settings.league_name = "</title><script>document.title='OWNED'</script> & \"CO\"";
  lg.settings.league_day = "<b>TUESDAY</b>";
  lg.settings.president = "O'BRIEN &amp; <i>SONS</i>";
  lg.settings.handicapper = "\x1b]52;c;aGk=\x07 \x1b[31mRED";
  const char* names[] = {"<script>document.body.dataset.owned=1</script>",
                         "<img src=x onerror=document.body.dataset.owned=2>",
                         "A&B \"Q\" 'S' ]]> -->",
                         "\001\002\177 M\232LLER \201BER",
                         "<svg onload=document.body.dataset.owned=3>",
                         "A NAME FAR LONGER THAN ANY COLUMN OF THE TEXT"};
  for (int p = 1; p <= 6; ++p) lg.roster.player_name[p] = names[p - 1];
  lg.roster.team_no[7] = "<T>";
  return lg;
}

struct Save {
  std::time_t when;
  league::League league;
};

// A season of `weeks` weekly saves, a week apart and ending a week before `end`: the team
// points grow towards those of `final`, some handicaps move, and a second save on some days
// carries what that day's first save had wrong.
std::vector<Save> season(const league::League& final, int weeks, std::time_t end) {
  std::vector<Save> saves;
  for (int w = 1; w <= weeks; ++w) {
    league::League lg = final;
    for (int t = 1; t <= league::max_teams; ++t) {
      const double points = std::strtod(final.teams.team_points[t].text().c_str(), nullptr);
      lg.teams.team_points[t] = std::to_string(std::round(points * w / (weeks + 1) * 2) / 2).substr(0, 6);
    }
    for (int p = 1; p <= lg.players(); p += 3) {
      lg.roster.handicap[p] =
          std::to_string(std::strtod(final.roster.handicap[p].text().c_str(), nullptr) + (w % 4) * 0.25);
    }
    const std::time_t day = end - static_cast<std::time_t>(weeks + 1 - w) * 7 * 86400;
    if (w % 3 == 0) {
      league::League wrong = lg;
      wrong.teams.team_points[1] = "999";
      saves.push_back({day - 3600, wrong});
    }
    saves.push_back({day, lg});
  }
  return saves;
}

struct Case {
  const char* name;
  league::League league;
  std::vector<Save> history;
};

// The league's own time: Wednesday 6 January 2027, 21:30 local time.
std::time_t league_saved_at() { return fairwick::testing::local_time(2027, 1, 6, 21, 30); }

std::vector<Case> cases() {
  const std::time_t end = league_saved_at();
  const league::League demo = parsed(demo_file());
  league::League renamed = demo;
  renamed.roster.player_name[3] = "NEWCOMER NED";  // not in the weeks before: his move is "new"
  const league::League empty = parsed(file_contents(fs::path(FAIRWICK_EXAMPLES) / "new" / "LEAGDAT"));
  return {
      {"a new league, not yet set up", empty, {}},
      {"demo, no history", demo, {}},
      {"demo, one saved week", demo, {{end - 7200, demo}, {end - 60, demo}}},
      {"demo, a season", renamed, season(demo, 15, end)},
      {"100 players in 12 teams, a season", big_league(), season(big_league(), 30, end)},
      {"hostile names, three weeks", hostile_league(), season(hostile_league(), 2, end)},
  };
}

// The league and its history in a folder of their own, with what the history may also hold
// and is no saved week: a file of another name and a league cut short.
void lay_out(const LeagueDir& dir, const Case& c) {
  dir.write(league::format_league(c.league));
  const fs::path history = dir.path() / league::history_folder_name("LEAGDAT");
  fs::create_directory(history);
  // Each kept league is named and dated as a save leaves it: its number in the order of keeping,
  // the time it was saved, and that time as the file's own.
  long order = 0;
  const auto keep = [&](std::time_t when, const std::string& bytes) {
    const fs::path file = history / league::history_entry_name("LEAGDAT", ++order, when);
    std::ofstream(file, std::ios::binary) << bytes;
    ASSERT_TRUE(fairwick::testing::set_write_time(file, when)) << file;
  };
  if (!c.history.empty()) {
    std::ofstream(history / "notes.txt") << "not a league\n";
    keep(c.history.front().when - 86400, league::format_league(c.league).substr(0, 300));
  }
  for (const Save& s : c.history) keep(s.when, league::format_league(s.league));
  ASSERT_TRUE(fairwick::testing::set_write_time(dir.league_file(), league_saved_at()));
}

std::string checker() { return (fs::path(FAIRWICK_TESTS_DIR) / "e2e" / "check_published.py").string(); }

TEST(Publish, EveryLeagueAndSeasonReadsBackFromThePage) {
  const std::vector<Case> all = cases();
  std::vector<std::unique_ptr<LeagueDir>> dirs;
  std::vector<std::string> leagues;
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    const LeagueDir& dir = *dirs.emplace_back(std::make_unique<LeagueDir>(std::nullopt));
    lay_out(dir, c);
    leagues.push_back(dir.league());
    const Finished r = run_fairwick({"--publish", "site/members"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const fs::path out = dir.path() / "site" / "members";
    const Finished check = run_program({"python3", checker(), dir.path().string(), out.string()}, dir.path());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
  }
  // The same league and history give the same bytes when published again a second later; no
  // lock is left behind and the league is as it was.
  ::sleep(1);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].name);
    const fs::path& at = dirs[i]->path();
    ASSERT_EQ(run_fairwick({"--publish", "again"}, at).status, 0);
    for (const char* file : {"index.html", "standings.txt"})
      EXPECT_EQ(file_contents(at / "again" / file), file_contents(at / "site" / "members" / file)) << file;
    EXPECT_EQ(dirs[i]->league(), leagues[i]);
    EXPECT_FALSE(fs::exists(at / "LEAGDAT.fairwick-lock"));
  }
}

TEST(Publish, WhileAnotherFairwickHasTheLeagueOpen) {
  LeagueDir dir(demo_file());
  league::DiskStore store(dir.path().string());
  const league::LeagueLock lock = store.lock("LEAGDAT");
  const Finished r = run_fairwick({"--publish", "."}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "index.html"));
}

TEST(Publish, RefusalsSayWhyInOneLine) {
  LeagueDir dir(demo_file());
  std::ofstream(dir.path() / "plain") << "a file\n";
  fs::create_directories(dir.path() / "taken" / "index.html");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } refusals[] = {
      {{"--publish"}, 2, "fairwick: the option --publish needs DIR: fairwick --publish DIR\n"},
      {{"--publish", "a", "b"}, 2, "fairwick: 'b' is one argument too many: fairwick --publish DIR\n"},
      {{"--publish", "plain"}, 1, "fairwick: cannot write plain: "},
      {{"--publish", "plain/under"}, 1, "fairwick: cannot write plain/under: "},
      {{"--publish", "taken"}, 1, "fairwick: cannot write taken: "},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.args.back());
    const Finished r = run_fairwick(c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.says, 0), 0U) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Nothing written half: no new file beside the one that could not be replaced.
  for (const auto& entry : fs::directory_iterator(dir.path() / "taken"))
    EXPECT_EQ(entry.path().filename().string().find("fairwick-new"), std::string::npos) << entry.path();
  EXPECT_EQ(file_contents(dir.path() / "plain"), "a file\n");

  LeagueDir none(std::nullopt);
  const Finished missing = run_fairwick({"--publish", "out"}, none.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "fairwick: there is no LEAGDAT in this directory\n");
  LeagueDir cut(demo_file().substr(0, 1000));
  const Finished damaged = run_fairwick({"--publish", "out"}, cut.path());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("could not be read to its end"), std::string::npos) << damaged.err;
  EXPECT_FALSE(fs::exists(none.path() / "out"));
  EXPECT_FALSE(fs::exists(cut.path() / "out"));
}

TEST(Publish, TidyFindsNothingToSay) {
  if (!on_path("tidy")) GTEST_SKIP() << "tidy (Debian package tidy) is not installed";
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    LeagueDir dir(std::nullopt);
    lay_out(dir, c);
    ASSERT_EQ(run_fairwick({"--publish", "out"}, dir.path()).status, 0);
    const Finished tidy = run_program({"tidy", "-errors", "-quiet", "out/index.html"}, dir.path());
    EXPECT_EQ(tidy.status, 0) << tidy.err;
    EXPECT_EQ(tidy.err + tidy.out, "");
  }
}

// Headless Chromium with a profile of its own and none of its calls home.
class Browser {
 public:
  Finished operator()(std::vector<std::string> args, const fs::path& cwd) const {
    std::vector<std::string> all = {"chromium",
                                    "--headless",
                                    "--disable-gpu",
                                    "--disable-quic",
                                    "--no-first-run",
                                    "--disable-background-networking",
                                    "--disable-component-update",
                                    "--disable-sync",
                                    "--hide-scrollbars",
                                    "--user-data-dir=" + profile_.path.string()};
    // Chromium will not start as root with its sandbox; users are not root.
    if (::geteuid() == 0) all.emplace_back("--no-sandbox");
    all.insert(all.end(), args.begin(), args.end());
    return run_program(all, cwd);
  }

 private:
  fairwick::testing::TempDir profile_;
};

std::string url(const fs::path& file) { return "file://" + file.string(); }

// The page with something of the test's own put before one of its tags.
fs::path with(const fs::path& page, const std::string& tag, const std::string& addition,
              const std::string& name) {
  std::string html = file_contents(page);
  html.insert(html.find(tag), addition);
  fs::path copy = page.parent_path() / name;
  std::ofstream(copy, std::ios::binary) << html;
  return copy;
}

// The PDF's text, page by page.
std::vector<std::string> pdf_pages(const fs::path& pdf) {
  const Finished text = run_program({"pdftotext", "-layout", pdf.string(), "-"}, pdf.parent_path());
  EXPECT_EQ(text.status, 0) << text.err;
  std::vector<std::string> pages(1);
  for (const char ch : text.out) {
    if (ch == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += ch;
    }
  }
  return pages;
}

unsigned png_width(const fs::path& png) {
  const std::string bytes = file_contents(png);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return 0;
  return (static_cast<unsigned char>(bytes[16]) << 24U) | (static_cast<unsigned char>(bytes[17]) << 16U) |
         (static_cast<unsigned char>(bytes[18]) << 8U) | static_cast<unsigned char>(bytes[19]);
}

// The page in a frame exactly 375 CSS pixels wide (srcdoc: the test's own wrapper, of the same
// origin, so that its script can measure the page laid out in that frame): the page's own scroll
// width against the frame's, and every element that reaches past the frame's edges without a
// scrolling box around it. Also whether anything in the page ran: a name that did would have
// marked the body or the title as owned.
fs::path width_probe(const fs::path& page) {
  std::string quoted;
  for (const char ch : file_contents(page)) {
    if (ch == '&') {
      quoted += "&amp;";
    } else if (ch == '"') {
      quoted += "&quot;";
    } else {
      quoted += ch;
    }
  }
  fs::path probe = page.parent_path() / "probe.html";
  std::ofstream(probe, std::ios::binary) << R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>probe</title></head><body style="margin:0">
<iframe id="page" style="width:375px;height:900px;border:0;display:block" srcdoc=")"
                                         << quoted << R"("></iframe>
<script>
document.getElementById('page').addEventListener('load', () => {
  const d = document.getElementById('page').contentDocument;
  const width = d.documentElement.clientWidth;
  const over = [];
  for (const e of d.body.querySelectorAll('*')) {
    let boxed = false;
    for (let a = e.parentElement; a && a !== d.body; a = a.parentElement) {
      const o = d.defaultView.getComputedStyle(a).overflowX;
      if (o === 'auto' || o === 'scroll') { boxed = true; break; }
    }
    const r = e.getBoundingClientRect();
    if (!boxed && (r.right > width + 0.5 || r.left < -0.5)) over.push(e.tagName);
  }
  const owned = d.body.dataset.owned !== undefined || d.title === 'OWNED';
  const p = document.createElement('p');
  p.textContent = 'inner=' + d.defaultView.innerWidth + ' client=' + width + ' scroll=' +
      d.documentElement.scrollWidth + ' over=' + over.join('/') + ' owned=' + owned + ' end';
  document.body.appendChild(p);
});
</script>
</body></html>
)";
  return probe;
}

TEST(Publish, InAHeadlessBrowser) {
  for (const char* tool : {"chromium", "pdftotext", "pdfinfo"}) {
    if (!on_path(tool)) GTEST_SKIP() << tool << " (Debian packages chromium, poppler-utils) is not installed";
  }
  std::vector<Case> all = cases();
  for (const Case* c : {&all[3], &all[4], &all[5]}) {
    SCOPED_TRACE(c->name);
    LeagueDir dir(std::nullopt);
    lay_out(dir, *c);
    ASSERT_EQ(run_fairwick({"--publish", "out"}, dir.path()).status, 0);
    const fs::path page = dir.path() / "out" / "index.html";
    const Browser browser;

    // Printed on Letter (Chromium's own paper) and on A4: the standings are there as text, and
    // the season's heading, its chart and the chart's caption stand on one page.
    const fs::path a4 = with(page, "</style>", "@page{size:A4}\n", "a4.html");
    for (const auto& [source, paper] : {std::pair{page, "letter"}, std::pair{a4, "A4"}}) {
      const fs::path pdf = dir.path() / (std::string(paper) + ".pdf");
      const Finished printed =
          browser({"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string(), url(source)}, dir.path());
      ASSERT_TRUE(fs::exists(pdf)) << printed.err;
      EXPECT_NE(run_program({"pdfinfo", pdf.string()}, dir.path()).out.find(paper), std::string::npos)
          << paper;
      const std::vector<std::string> pages = pdf_pages(pdf);
      const std::string text = [&] {
        std::string joined;
        for (const std::string& p : pages) joined += p;
        return joined;
      }();
      const league::League& lg = c->league;
      for (int t = 1; t <= 8; ++t) {
        std::string points = lg.teams.team_points[t].text();
        if (points.rfind("0.", 0) == 0) points.erase(0, 1);
        const std::regex row("\\n\\s*\\d+\\s+Team " + std::to_string(t) + "\\s+" +
                             std::regex_replace(points, std::regex("\\."), "\\.") + "\\s");
        EXPECT_TRUE(std::regex_search(text, row))
            << paper << ": no standing of Team " << t << " with " << points;
      }
      bool together = false;
      for (const std::string& p : pages) {
        together = together || (p.find("The season so far") != std::string::npos &&
                                p.find("Jan 6") != std::string::npos &&
                                p.find("stands for that day") != std::string::npos);
      }
      EXPECT_TRUE(together) << paper << ": the season's chart is cut across pages";
    }

    // Screenshots at the two widths.
    for (const unsigned width : {1280U, 375U}) {
      const fs::path png = dir.path() / ("shot-" + std::to_string(width) + ".png");
      browser({"--window-size=" + std::to_string(width) + ",1200", "--screenshot=" + png.string(), url(page)},
              dir.path());
      EXPECT_EQ(png_width(png), width);
    }

    // At 375 pixels the page itself never scrolls sideways; wide tables scroll in their boxes.
    // The probe is the test's own script in a copy of the page; the page itself runs none, and
    // what its names would do if they ran (mark the body as owned) has not happened.
    const Finished dom = browser(
        {"--window-size=800,1000", "--virtual-time-budget=5000", "--dump-dom", url(width_probe(page))},
        dir.path());
    const std::smatch found = [&] {
      std::smatch m;
      std::regex_search(dom.out, m,
                        std::regex("inner=(\\d+) client=(\\d+) scroll=(\\d+) over=(\\S*) owned=(\\w+) end"));
      return m;
    }();
    ASSERT_EQ(found.size(), 6U) << "the probe did not run: " << dom.err.substr(0, 2000);
    EXPECT_EQ(found[1].str(), "375");
    EXPECT_LE(std::stoi(found[3].str()), std::stoi(found[2].str())) << "the page scrolls sideways";
    EXPECT_EQ(found[4].str(), "") << "reaching past the window: " << found[4].str();
    EXPECT_EQ(found[5].str(), "false") << "a name ran as a script";
  }
}

}  // namespace
}  // namespace fairwick::e2e
