/*
 * Turns a league and its earlier saves into one web page and one plain-text standings sheet.
 * publish_league first reduces the history to one league per day, oldest first and ending with the
 * current league; page_of and text_of then append their parts in reading order. Both take ranks
 * from standings and player lists from groups, so the two outputs agree. Weeks hold pointers into
 * the caller's leagues and live no longer than the call. Teams, players and score slots count from
 * 1, while the vectors and colours built here count from 0.
 */
#include "league/publish.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "league/handicap.hpp"
#include "league/unicode_text.hpp"
#include "league/weekly_rules.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {

namespace {

// Strips spaces only, not tabs. Once one other character is found, the search from the end must
// find one too, so the length below cannot wrap.
std::string trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return std::string(text.substr(from, text.find_last_not_of(' ') - from + 1));
}

// A piece of a text, empty where the text is shorter.
std::string part(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws when its start lies past the end, hence the test; a count that runs too far is
  // simply clipped.
  return from < text.size() ? std::string(text.substr(from, count)) : std::string();
}

float value_of(std::string_view text) { return text::to_single(text::text_value(text)); }

// A stored number text as the listing prints it, without the sign position: "12.5", "-3".
std::string shown(float value) { return trimmed(text::number_text(value)); }

// The pattern must take exactly one double. The buffer holds 63 characters and snprintf cuts what
// goes beyond.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  std::string out = text;
  // A value that rounds to zero shows without a sign.
  if (out.find_first_not_of("-+0.") == std::string::npos && out.find('0') != std::string::npos &&
      (out[0] == '-' || out[0] == '+')) {
    // For example -0.04 with "%.1f" prints as "-0.0" and leaves here as "0.0"; "-0.1" holds
    // another digit and keeps its sign.
    out.erase(0, 1);
  }
  return out;
}

// Computed chart positions are cut to a tenth of a viewBox unit, which keeps the long point lists
// short.
std::string coord(double value) { return format("%.1f", value); }

// The handicap as stored, to two decimals: "14.42", "5.01".
std::string handicap_shown(const StoredNumber& stored) { return format("%.2f", stored.value()); }

// The teams the league has, all twelve slots when its count is not a number of teams.
bool in_team(const League& league, int p, int t) { return league.roster.team_no[p] == std::to_string(t); }

std::string team_name(int t) { return "Team " + std::to_string(t); }

// A score counts by its value, not by its length: a text worth zero is treated as no score, and
// score_cell shows a dash for it.
bool has_score(const std::string& score) { return text::text_value(score) != 0; }

// The league's name; a league not yet set up has none.
std::string title_of(const LeagueSettings& s) {
  // A name made of spaces counts as none. Any other name is returned as stored, with its outer
  // spaces.
  return trimmed(s.league_name).empty() ? "League standings" : s.league_name;
}

std::string method_text(const LeagueSettings& s) {
  const int method = whole(s.handicap_method);
  // The same two methods that handicap_method_ok accepts. The method number doubles as the count
  // of scores in the sentence.
  if (method == 20 || method == 13) {
    return "best 10 of the last " + std::to_string(method) + " scores at 96 %, less the par";
  }
  return "method " + shown(s.handicap_method) + " (no handicaps are computed)";
}

// One saved week: the last save of its day.
struct Week {
  std::string day;  // "2026-03-04"
  const League* league = nullptr;
};

// The result is never empty: its last entry is the current league, and the entry before it, if
// any, is the previous saved day. page_of relies on that order.
std::vector<Week> season(const League& current, std::string_view saved_at,
                         const std::vector<SavedLeague>& kept) {
  const std::string today = part(saved_at, 0, 10);
  std::vector<const SavedLeague*> earlier;
  for (const SavedLeague& s : kept) {
    // Dates written year first compare as text in calendar order. Saves of the current day or
    // later drop out here, so today appears once.
    if (s.time.substr(0, 10) < today) earlier.push_back(&s);
  }
  // Pointers are sorted, so no league is copied. Among equal times the order in `kept` stands, and
  // the later one there wins below.
  std::stable_sort(earlier.begin(), earlier.end(),
                   [](const SavedLeague* a, const SavedLeague* b) { return a->time < b->time; });
  std::vector<Week> weeks;
  for (const SavedLeague* s : earlier) {
    const std::string day = s->time.substr(0, 10);
    // Saves of one day are neighbours after the sort, so comparing with the last entry is enough.
    // Saves at 19:05 and 21:00 on 2026-03-04 leave one week holding the 21:00 league.
    if (!weeks.empty() && weeks.back().day == day) {
      weeks.back().league = &s->league;
    } else {
      weeks.push_back({day, &s->league});
    }
  }
  weeks.push_back({today, &current});
  return weeks;
}

// "Mar 4" for "2026-03-04"; the text itself when it is no date.
std::string short_day(const std::string& day) {
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The positions read below exist only in a text of ten characters. The dashes are not checked,
  // nor is the day against the length of its month.
  if (day.size() != 10) return day;
  // In "2026-03-04" positions 5 and 6 give 3 and positions 8 and 9 give 4, which drops the leading
  // zeros.
  const int month = (day[5] - '0') * 10 + (day[6] - '0');
  const int date = (day[8] - '0') * 10 + (day[9] - '0');
  if (month < 1 || month > 12 || date < 1 || date > 31) return day;
  return std::string(months[month - 1]) + " " + std::to_string(date);
}

// Going byte by byte is sound for UTF-8, because the bytes of a multi-byte character are all 0x80
// or above and cannot equal one of these five. With both quote signs replaced, the result fits in
// attributes as well as in text.
std::string escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// The team standings: teams by points, equal points sharing the better rank.
struct Standing {
  int team = 0;
  float points = 0;
  int rank = 0;
};

std::vector<Standing> standings(const League& league) {
  std::vector<Standing> rows;
  for (int t = 1; t <= listed_teams(league.settings.team_count); ++t)
    rows.push_back({t, league.teams.team_points[t].single(), 0});
  // The stable sort leaves teams with equal points in team-number order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Standing& a, const Standing& b) { return a.points > b.points; });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Works from the top down, so the rank above is already set. Points 30, 25, 25, 20 give ranks
    // 1, 2, 2, 4: a tie takes the upper rank and the next team's rank counts everyone above it.
    rows[i].rank = i > 0 && rows[i].points == rows[i - 1].points ? rows[i - 1].rank : static_cast<int>(i) + 1;
  }
  return rows;
}

// The groups of the player lists: each team, then the substitutes, then players whose team
// number names no team of the league.
struct Group {
  std::string title;
  std::vector<int> players;
};

std::vector<Group> groups(const League& league) {
  std::vector<Group> out;
  const int teams = listed_teams(league.settings.team_count);
  // Every team gets its group first, even with no players, so team t sits at index t - 1 when
  // players are dealt out below.
  for (int t = 1; t <= teams; ++t) out.push_back({team_name(t), {}});
  Group subs{"Substitutes", {}};
  Group others{"Without a team", {}};
  for (int p = 1; p <= league.players(); ++p) {
    const std::string& team = league.roster.team_no[p];
    const int t = whole(value_of(team));
    // The range test makes the index valid; in_team then asks for the exact text. A team text of
    // "03" or "3.5" therefore does not join team 3 but lands among those without a team.
    if (t >= 1 && t <= teams && in_team(league, p, t)) {
      out[static_cast<std::size_t>(t - 1)].players.push_back(p);
    } else if (team == "S") {
      subs.players.push_back(p);
    } else {
      others.players.push_back(p);
    }
  }
  // Unlike the teams, these two groups appear only when they have players.
  if (!subs.players.empty()) out.push_back(std::move(subs));
  if (!others.players.empty()) out.push_back(std::move(others));
  return out;
}

// How player p's handicap moved since `before`: the same name there, preferring the same number.
// Half away from zero, as std::round does, without the maths library that the start would map.
double nearest(double x) { return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5); }

std::string handicap_move(const League& now, int p, const League* before) {
  if (before == nullptr) return "\xE2\x80\x93";  // en dash
  const std::string& name = now.roster.player_name[p];
  int q = 0;
  // The same number is tried first so that two players sharing a name are not mixed up while their
  // numbers stand.
  if (p <= before->players() && before->roster.player_name[p] == name) {
    q = p;
  } else {
    // A number can change between saves, since delete_player moves the last player into the freed
    // one. The name then decides, and the lowest matching number wins.
    for (int k = 1; k <= before->players() && q == 0; ++k) {
      if (before->roster.player_name[k] == name) q = k;
    }
  }
  if (q == 0) return "new";
  // Rounded to hundredths before the zero test, so a move from 14.90 to 14.42 becomes -0.48 and a
  // change under half a hundredth counts as no move.
  const double move =
      nearest((now.roster.handicap[p].value() - before->roster.handicap[q].value()) * 100) / 100;
  return move == 0 ? "0.00" : format("%+.2f", move);
}

// Indexed by team number less one. The size comes from max_teams, so a larger limit needs more
// colours here: entries left out would be null pointers that season_chart joins into its markup.
constexpr std::array<const char*, max_teams> colours = {"#1f5fa8", "#c0392b", "#23823a", "#7d3c98",
                                                        "#b9770e", "#117a8b", "#6e4b2a", "#b03a79",
                                                        "#4d5656", "#7d8a10", "#2e3a87", "#a04000"};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about five parts.
double nice_step(double span) {
  // A zero span would give a step of zero, by which season_chart divides, and a negative one would
  // keep the loop for small values running forever.
  if (span <= 0) return 1;
  const double raw = span / 5;
  // The largest power of ten not above `raw`, each one exact or one correctly rounded division.
  double power = 1;
  if (raw >= 1) {
    while (power * 10 <= raw) power *= 10;
  } else {
    double down = 1;
    while (1 / down > raw) down *= 10;
    power = 1 / down;
  }
  // A span of 43 gives raw 8.6 and power 1; 1, 2 and 5 are all too small, so the step is 10. A
  // span of 12 gives raw 2.4 and a step of 5. A span of 0.7 gives raw 0.14, power 0.1 and a step
  // of 0.2.
  for (const double f : {1.0, 2.0, 5.0}) {
    if (raw <= f * power) return f * power;
  }
  return 10 * power;
}

// Class names here must match those in the markup written below. Wide tables sit in .scroll boxes
// that scroll sideways on a narrow screen; in print the boxes open up, and rows, figures and team
// sections are kept from breaking across pages.
const char* const css = R"(*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0 auto;padding:1rem;max-width:62rem;font:16px/1.45 system-ui,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1b1b1b;background:#fff}
h1{font-size:1.6rem;margin:.2rem 0 .4rem}
h2{font-size:1.3rem;margin:2rem 0 .5rem;border-bottom:2px solid #1f5fa8}
h3{font-size:1.1rem;margin:1.4rem 0 .4rem}
h1,h2,h3,p,dd,caption,figcaption{overflow-wrap:anywhere}
dl.officers{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:.1rem 1rem;margin:.5rem 0}
dl.officers dt{font-weight:600}
dl.officers dd{margin:0}
.scroll{max-width:100%;overflow-x:auto;margin:.5rem 0 1rem}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}
caption{text-align:left;font-weight:600;padding:.2rem 0}
th,td{padding:.25rem .55rem;border-bottom:1px solid #d5d8dc;text-align:left;white-space:nowrap;vertical-align:middle}
thead th{border-bottom:2px solid #566573}
.num{text-align:right}
td.bar{width:14rem;min-width:6rem}
svg.bar{display:block;width:100%;height:.8rem}
svg.bar rect{fill:#1f5fa8}
figure{margin:1rem 0;break-inside:avoid;page-break-inside:avoid}
figcaption{font-size:.95rem;color:#333}
svg.chart{display:block;width:100%;height:auto;max-width:46rem}
svg.chart text{font-size:18px;fill:#1b1b1b}
svg.chart .grid{stroke:#d5d8dc;stroke-width:1}
svg.chart .axis{stroke:#566573;stroke-width:1}
svg.chart polyline{fill:none;stroke-width:2.2}
svg.spark{display:block;width:100px;height:24px}
svg.spark polyline{fill:none;stroke:#1f5fa8;stroke-width:1.5}
svg.spark circle{fill:#c0392b}
table.scores th,table.scores td{padding:.2rem .3rem}
.note{background:#f4f6f7;border-left:4px solid #1f5fa8;padding:.5rem .8rem}
footer{margin-top:2rem;font-size:.85rem;color:#555}
@page{margin:14mm}
@media print{
body{max-width:none;padding:0;font-size:10pt}
h2{break-after:avoid;page-break-after:avoid}
h3{break-after:avoid;page-break-after:avoid}
.scroll{overflow:visible}
svg.chart{max-width:15cm}
tr,figure,section.team{break-inside:avoid;page-break-inside:avoid}
th,td{padding:.1rem .35rem}
}
)";

// Collects the page as one string. The choice of method decides the treatment: raw and put append
// markup unchanged, text converts league bytes from the code page and escapes them, and plain
// escapes what is already UTF-8. Text stored in a league must go through text, or its bytes would
// enter the page unconverted and could act as markup.
class Page {
 public:
  void raw(std::string_view text) { out_ += text; }
  // Markup in pieces, appended one after another.
  template <typename... Pieces>
  void put(const Pieces&... pieces) {
    ((out_ += pieces), ...);
  }
  void text(std::string_view code_page) { out_ += html_text(code_page); }
  void plain(std::string_view utf8) { out_ += escaped(utf8); }
  // Moves the string out, so this is the last call on a page.
  std::string done() { return std::move(out_); }

 private:
  std::string out_;
};

void header(Page& page, const League& lg, std::string_view saved_at) {
  const LeagueSettings& s = lg.settings;
  page.raw("<header>\n<h1>");
  page.text(title_of(s));
  page.raw("</h1>\n<p class=\"facts\">");
  if (!trimmed(s.league_day).empty()) {
    page.text(s.league_day);
    page.raw(" &middot; ");
  }
  page.plain(shown(s.holes) + " holes, par " + shown(s.course_par));
  page.raw(" &middot; handicaps: ");
  page.plain(method_text(s));
  page.raw("</p>\n<dl class=\"officers\">\n");
  // Pointers into the settings, so the names are not copied. An office left blank still gets its
  // row, with an empty entry.
  const std::pair<const char*, const std::string*> officers[] = {
      {"President", &s.president},
      {"Substitute coordinator", &s.sub_coordinator},
      {"Handicapper", &s.handicapper}};
  for (const auto& [role, who] : officers) {
    page.raw("<dt>");
    page.raw(role);
    page.raw("</dt><dd>");
    page.text(*who);
    page.raw("</dd>\n");
  }
  page.raw("</dl>\n<p class=\"saved\">As the league was last saved: <time datetime=\"");
  // Builds the machine-readable form that the time element expects: "2026-03-04 19:05:12" becomes
  // "2026-03-04T19:05".
  page.plain(part(saved_at, 0, 10) + "T" + part(saved_at, 11, 5));
  page.raw("\">");
  page.plain(part(saved_at, 0, 16));
  page.raw("</time></p>\n</header>\n");
}

void standings_table(Page& page, const League& lg) {
  const std::vector<Standing> rows = standings(lg);
  // Starting at zero means that top stays zero when no team has positive points, and then no bar
  // is drawn.
  float top = 0;
  for (const Standing& r : rows) top = std::max(top, r.points);
  page.raw(
      "<section id=\"standings\">\n<h2>Team standings</h2>\n<div class=\"scroll\">\n<table "
      "class=\"standings\">\n"
      "<caption>Team points to date; each bar is the team's points beside the leader's</caption>\n"
      "<thead><tr><th scope=\"col\" class=\"num\">Rank</th><th scope=\"col\">Team</th>"
      "<th scope=\"col\" class=\"num\">Points</th><th scope=\"col\">Bar</th></tr></thead>\n<tbody>\n");
  for (const Standing& r : rows) {
    // With a leader at 40, a team at 30 gets a width of 75.0. Zero or negative points get 0, since
    // a rectangle cannot have a negative width.
    const double width = top > 0 && r.points > 0 ? 100.0 * r.points / top : 0;
    page.raw("<tr><td class=\"num\">" + std::to_string(r.rank) + "</td><th scope=\"row\">" +
             team_name(r.team) + "</th><td class=\"num\">");
    page.plain(shown(r.points));
    page.raw(
        "</td><td class=\"bar\"><svg class=\"bar\" viewBox=\"0 0 100 10\" preserveAspectRatio=\"none\" "
        "aria-hidden=\"true\"><rect x=\"0\" y=\"0\" width=\"" +
        coord(width) + "\" height=\"10\"/></svg></td></tr>\n");
  }
  page.raw("</tbody>\n</table>\n</div>\n</section>\n");
}

// The team points after each saved week: a line per team, labelled at its end.
void season_chart(Page& page, const League& lg, const std::vector<Week>& weeks) {
  // The current league's team count applies to every week, so an older week with another count is
  // still read for these same teams.
  const int teams = listed_teams(lg.settings.team_count);
  const std::size_t n = weeks.size();
  // Both ends start at zero, so the zero line is part of the chart even when all teams are far
  // above it.
  double low = 0;
  double high = 0;
  for (const Week& w : weeks) {
    for (int t = 1; t <= teams; ++t) {
      const double v = w.league->teams.team_points[t].single();
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  // When all points are zero the range becomes 0 to 1, which keeps y from dividing by zero.
  if (high <= low) high = low + 1;
  const double step = nice_step(high - low);
  // Both ends move outward to whole steps, so the first and last grid lines are the edges of the
  // plot. Points from 0 to 43 have a step of 10 and give an axis from 0 to 50.
  high = std::ceil(high / step) * step;
  low = std::floor(low / step) * step;
  // The plot area within the viewBox: the left margin holds the tick labels, the 100 units right
  // of the plot hold the team names, and the 50 below it hold the day labels.
  constexpr double width = 720, height = 400, left = 56, right = 620, top = 16, bottom = 350;
  // Weeks are spaced evenly, whatever the days between them: three weeks fall at 56, 338 and 620.
  const auto x = [&](std::size_t i) {
    return left + (right - left) * static_cast<double>(i) / static_cast<double>(n - 1);
  };
  // SVG counts y downward, so the value is taken off the bottom: low lands at 350 and high at 16.
  // The lambda reads low and high by reference, after their rounding above.
  const auto y = [&](double v) { return bottom - (v - low) / (high - low) * (bottom - top); };

  page.raw("<figure>\n<svg class=\"chart\" viewBox=\"0 0 " + coord(width) + " " + coord(height) +
           "\" role=\"img\">\n<title>Team points after each saved week</title>\n<desc>");
  page.plain("One line for each of the " + std::to_string(teams) +
             " teams: its points to date after each of the " + std::to_string(n) + " saved weeks from " +
             weeks.front().day + " to " + weeks.back().day +
             ". The same numbers are in the table below the chart.");
  page.raw("</desc>\n");
  // The quotient may fall just under a whole number when the step is a fraction; a bare cast would
  // then lose the top grid line.
  const long ticks = static_cast<long>(nearest((high - low) / step));
  for (long i = 0; i <= ticks; ++i) {
    // Computed afresh from i, so rounding errors do not add up from tick to tick.
    const double v = low + static_cast<double>(i) * step;
    const std::string yy = coord(y(v));
    // The y of an SVG text is its baseline; 6 units lower puts the label about level with its
    // line.
    page.put("<g class=\"tick\"><line class=\"grid\" x1=\"", coord(left), "\" x2=\"", coord(right),
             "\" y1=\"", yy, "\" y2=\"", yy, "\"/><text x=\"", coord(left - 8), "\" y=\"", coord(y(v) + 6),
             "\" text-anchor=\"end\">", escaped(shown(text::to_single(v))), "</text></g>\n");
  }
  page.raw("<line class=\"axis\" x1=\"" + coord(left) + "\" x2=\"" + coord(left) + "\" y1=\"" + coord(top) +
           "\" y2=\"" + coord(bottom) + "\"/>\n");
  // As many day labels as fit (eight), always the last.
  const std::size_t every = (n + 7) / 8;
  for (std::size_t i = 0; i < n; ++i) {
    // Counts back from the last week. With 20 weeks the labelled indexes are 19, 16, 13, 10, 7, 4
    // and 1.
    if ((n - 1 - i) % every != 0) continue;
    page.raw("<text class=\"day\" x=\"" + coord(x(i)) + "\" y=\"" + coord(bottom + 26) +
             "\" text-anchor=\"middle\">" + escaped(short_day(weeks[i].day)) + "</text>\n");
  }
  std::vector<std::pair<double, int>> ends;
  for (int t = 1; t <= teams; ++t) {
    const char* colour = colours[static_cast<std::size_t>(t - 1)];
    std::string points;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) points += ' ';
      points += coord(x(i)) + "," + coord(y(weeks[i].league->teams.team_points[t].single()));
    }
    // Lines of teams 7 and up are dashed, so they differ from the first six by more than colour.
    page.raw("<polyline class=\"team\" id=\"line-" + std::to_string(t) + "\" stroke=\"" + colour + "\"" +
             (t > 6 ? " stroke-dasharray=\"7 3\"" : "") + " points=\"" + points + "\"/>\n");
    // The height comes first in the pair, so sorting orders the labels from top to bottom and
    // settles ties by team number.
    ends.emplace_back(y(weeks.back().league->teams.team_points[t].single()), t);
  }
  // Labels at the lines' ends, pushed apart so that none covers another.
  std::stable_sort(ends.begin(), ends.end());
  // The style sheet sets chart text at 18px, so 19 leaves one unit between neighbouring labels.
  constexpr double gap = 19;
  // This pass pushes labels downward only: ends at 100, 105 and 110 become 100, 119 and 138.
  for (std::size_t i = 1; i < ends.size(); ++i)
    ends[i].first = std::max(ends[i].first, ends[i - 1].first + gap);
  // If the pushing ran past the drawing's lower edge, the last label is set at 396 and the others
  // are moved up just as far as the gap needs. Twelve labels all starting at 350 would reach 559;
  // after this pass they run from 187 to 396.
  if (!ends.empty() && ends.back().first > height - 4) {
    ends.back().first = height - 4;
    for (std::size_t i = ends.size() - 1; i > 0; --i)
      ends[i - 1].first = std::min(ends[i - 1].first, ends[i].first - gap);
  }
  for (const auto& [yy, t] : ends) {
    page.raw("<text class=\"label\" x=\"" + coord(right + 8) + "\" y=\"" + coord(yy + 6) + "\" fill=\"" +
             colours[static_cast<std::size_t>(t - 1)] + "\">" + team_name(t) + "</text>\n");
  }
  page.raw(
      "</svg>\n<figcaption>Team points to date after each saved week; the last save of a day stands for "
      "that day.</figcaption>\n</figure>\n");

  page.raw(
      "<div class=\"scroll\">\n<table class=\"season\">\n<caption>Team points after each saved "
      "week</caption>\n"
      "<thead><tr><th scope=\"col\">Week of</th>");
  for (int t = 1; t <= teams; ++t) page.raw("<th scope=\"col\" class=\"num\">" + team_name(t) + "</th>");
  page.raw("</tr></thead>\n<tbody>\n");
  for (const Week& w : weeks) {
    page.raw("<tr><th scope=\"row\"><time>" + escaped(w.day) + "</time></th>");
    for (int t = 1; t <= teams; ++t) {
      page.raw("<td class=\"num\">" + escaped(shown(w.league->teams.team_points[t].single())) + "</td>");
    }
    page.raw("</tr>\n");
  }
  page.raw("</tbody>\n</table>\n</div>\n");
}

void season_section(Page& page, const League& lg, const std::vector<Week>& weeks) {
  page.raw("<section id=\"season\">\n<h2>The season so far</h2>\n");
  // season_chart divides by the number of weeks less one, so it must not be called with a single
  // week.
  if (weeks.size() < 2) {
    page.raw("<p class=\"note\">The charts of the season will follow: they need two saved weeks, and ");
    page.raw(weeks.size() == 1 ? "one has been saved so far." : "none has been saved so far.");
    page.raw(" The handicaps' moves show from the second week on.</p>\n");
  } else {
    season_chart(page, lg, weeks);
  }
  page.raw("</section>\n");
}

// The last 20 scores of player p, oldest first, as a small line.
void spark(Page& page, const League& lg, int p) {
  const auto& scores = lg.roster.score[p];
  // Each score keeps its slot number, so a missing week leaves its width in the drawing and the
  // line runs straight across it.
  std::vector<std::pair<int, double>> shown_scores;
  for (int k = 1; k <= score_slots; ++k) {
    if (has_score(scores[k])) shown_scores.emplace_back(k, text::text_value(scores[k]));
  }
  // The front and back reads below need at least one score.
  if (shown_scores.empty()) {
    page.raw("no scores");
    return;
  }
  double low = shown_scores.front().second;
  double high = low;
  for (const auto& s : shown_scores) {
    low = std::min(low, s.second);
    high = std::max(high, s.second);
  }
  // Slot 1 sits at 3 and the last slot at 97, which leaves room inside the 100 units for the dot
  // of radius 2.
  const auto x = [](int k) { return 3 + 94.0 * (k - 1) / (score_slots - 1); };
  // The lowest score lies at 21 and the highest at 3; between 40 and 50, a 45 lies at 12. Equal
  // scores, or just one, have no range to divide by and go to the middle.
  const auto y = [&](double v) { return high > low ? 21 - 18 * (v - low) / (high - low) : 12.0; };
  page.raw("<svg class=\"spark\" viewBox=\"0 0 100 24\" role=\"img\"><title>Last 20 scores of ");
  page.text(lg.roster.player_name[p]);
  page.raw("</title><desc>Oldest first: ");
  for (int k = 1; k <= score_slots; ++k) {
    if (k > 1) page.raw(", ");
    if (has_score(scores[k])) {
      page.text(trimmed(scores[k]));
    } else {
      page.raw("none");
    }
  }
  page.raw(". The scores are in the table below.</desc><polyline points=\"");
  for (std::size_t i = 0; i < shown_scores.size(); ++i) {
    if (i > 0) page.raw(" ");
    page.raw(coord(x(shown_scores[i].first)) + "," + coord(y(shown_scores[i].second)));
  }
  // The latest score present, which need not be in the last slot. With one score the line has no
  // length and this dot is what shows.
  const auto& newest = shown_scores.back();
  page.raw("\"/><circle cx=\"" + coord(x(newest.first)) + "\" cy=\"" + coord(y(newest.second)) +
           "\" r=\"2\"/></svg>");
}

void score_cell(Page& page, const std::string& score) {
  page.raw("<td class=\"num\">");
  if (has_score(score)) {
    page.text(trimmed(score));
  } else {
    page.raw("&ndash;");
  }
  page.raw("</td>");
}

void players_section(Page& page, const League& lg, const League* before) {
  page.raw("<section id=\"players\">\n<h2>Players</h2>\n");
  int index = 0;
  for (const Group& g : groups(lg)) {
    // Counts empty groups too, and groups lists the teams first, so group-3 belongs to team 3 when
    // the league has that many teams.
    ++index;
    page.raw("<section class=\"team\" id=\"group-" + std::to_string(index) + "\">\n<h3>" + escaped(g.title) +
             "</h3>\n");
    if (g.players.empty()) {
      page.raw("<p>No players.</p>\n</section>\n");
      continue;
    }
    page.raw("<div class=\"scroll\">\n<table class=\"players\">\n<caption>");
    page.plain(g.title);
    page.raw(
        ": handicaps, points and the latest scores</caption>\n<thead><tr><th scope=\"col\" "
        "class=\"num\">No.</th>"
        "<th scope=\"col\">Name</th><th scope=\"col\" class=\"num\">Handicap</th>"
        "<th scope=\"col\" class=\"num\">Playing</th><th scope=\"col\" class=\"num\">Points</th>"
        "<th scope=\"col\" colspan=\"5\">Last five scores</th><th scope=\"col\">Last 20</th>"
        "<th scope=\"col\" class=\"num\">Move</th></tr></thead>\n<tbody>\n");
    for (const int p : g.players) {
      page.raw("<tr id=\"player-" + std::to_string(p) + "\"><td class=\"num\">" + std::to_string(p) +
               "</td><th scope=\"row\">");
      page.text(lg.roster.player_name[p]);
      page.raw("</th><td class=\"num\">" + handicap_shown(lg.roster.handicap[p]) + "</td><td class=\"num\">" +
               escaped(shown(printed_handicap(lg, p))) + "</td><td class=\"num\">" +
               escaped(shown(lg.roster.total_points[p].single())) + "</td>");
      // The highest slot holds the newest score, so these are the last five with the newest at the
      // right. Their number must match the colspan of 5 in the heading.
      for (int k = score_slots - 4; k <= score_slots; ++k) score_cell(page, lg.roster.score[p][k]);
      page.raw("<td>");
      spark(page, lg, p);
      page.raw("</td><td class=\"num\">" + escaped(handicap_move(lg, p, before)) + "</td></tr>\n");
    }
    page.raw("</tbody>\n</table>\n</div>\n<div class=\"scroll\">\n<table class=\"scores\">\n<caption>");
    page.plain(g.title);
    page.raw(": the last 20 scores, oldest first</caption>\n<thead><tr><th scope=\"col\">Name</th>");
    for (int k = 1; k <= score_slots; ++k)
      page.raw("<th scope=\"col\" class=\"num\">" + std::to_string(k) + "</th>");
    page.raw("</tr></thead>\n<tbody>\n");
    for (const int p : g.players) {
      page.raw("<tr><th scope=\"row\">");
      page.text(lg.roster.player_name[p]);
      page.raw("</th>");
      for (int k = 1; k <= score_slots; ++k) score_cell(page, lg.roster.score[p][k]);
      page.raw("</tr>\n");
    }
    page.raw("</tbody>\n</table>\n</div>\n</section>\n");
  }
  page.raw(
      "<p>Handicap: as stored, to two decimals. Playing: the handicap a player plays off, as the listing "
      "shows "
      "it. Move: the change of the handicap since the previous saved week.</p>\n</section>\n");
}

std::string page_of(const League& lg, std::string_view saved_at, const std::vector<Week>& weeks) {
  Page page;
  page.raw(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
  page.text(title_of(lg.settings));
  page.raw(": standings</title>\n<style>\n");
  // Put in raw because browsers do not decode entities inside a style element; escaped quotes
  // would spoil the font names.
  page.raw(css);
  page.raw("</style>\n</head>\n<body>\n");
  header(page, lg, saved_at);
  page.raw("<main>\n");
  standings_table(page, lg);
  season_section(page, lg, weeks);
  // The last week is the current league, so the one before it is the base for the moves. With no
  // earlier week the null pointer makes handicap_move print a dash.
  players_section(page, lg, weeks.size() >= 2 ? weeks[weeks.size() - 2].league : nullptr);
  page.raw(
      "</main>\n<footer>Written by fairwick --publish from the league file LEAGDAT and its "
      "history.</footer>\n"
      "</body>\n</html>\n");
  return page.done();
}

// Plain text: each code-page byte one column, cut to `columns`.
std::string column_text(std::string_view code_page, std::size_t columns) {
  // The cut comes before the conversion, while one byte is still one column. In UTF-8 a character
  // can take several bytes, so a later cut could split one.
  return utf8_text(code_page.substr(0, columns));
}

std::string padded(std::string_view code_page, std::size_t columns, bool right) {
  const std::string_view cut = code_page.substr(0, columns);
  // The text is already cut to the column count, so the subtraction cannot wrap below zero.
  // Padding is measured on code-page bytes for the same reason as the cut.
  const std::string fill(columns - cut.size(), ' ');
  return right ? fill + utf8_text(cut) : utf8_text(cut) + fill;
}

std::string text_of(const League& lg, std::string_view saved_at) {
  const auto columns = static_cast<std::size_t>(text_columns);
  std::string out;
  // Drops the blanks that padding leaves at the end of a line before adding the newline.
  const auto line = [&](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  };
  const LeagueSettings& s = lg.settings;
  line(column_text(title_of(s), columns));
  std::string facts = trimmed(s.league_day);
  if (!facts.empty()) facts += ", ";
  facts += shown(s.holes) + " holes, par " + shown(s.course_par);
  line(column_text(facts, columns));
  line("As the league was last saved: " + part(saved_at, 0, 16));
  line("");
  line("TEAM STANDINGS");
  line("Rank  Team          Points");
  for (const Standing& r : standings(lg)) {
    // The columns are 4, 2, 8 and 12 wide, 26 in all; a change here needs the same change in the
    // heading above.
    line(padded(std::to_string(r.rank), 4, true) + "  " + padded(team_name(r.team), 8, false) +
         padded(shown(r.points), 12, true));
  }
  line("");
  line("HANDICAPS");
  for (const Group& g : groups(lg)) {
    // The text leaves out empty groups, where the page prints "No players."
    if (g.players.empty()) continue;
    line("");
    line(g.title);
    line(" No.  Name                        Handicap  Playing      Points");
    for (const int p : g.players) {
      // The columns 4, 2, 26, 10, 9 and 12 add up to 63, within text_columns. Longer names lose
      // their end to padded.
      line(padded(std::to_string(p), 4, true) + "  " + padded(lg.roster.player_name[p], 26, false) +
           padded(handicap_shown(lg.roster.handicap[p]), 10, true) +
           padded(shown(printed_handicap(lg, p)), 9, true) +
           padded(shown(lg.roster.total_points[p].single()), 12, true));
    }
  }
  return out;
}

}  // namespace

std::string html_text(std::string_view code_page) { return escaped(utf8_text(code_page)); }

PublishedLeague publish_league(const League& current, std::string_view saved_at,
                               const std::vector<SavedLeague>& kept) {
  const std::vector<Week> weeks = season(current, saved_at, kept);
  // The text shows no history, so it does not need the weeks.
  return {page_of(current, saved_at, weeks), text_of(current, saved_at)};
}

}  // namespace fairwick::league
