// The league for its members: one self-contained web page (inline CSS and SVG, no script,
// nothing fetched) and the standings as plain text for an e-mail, both from the league as it
// stands and the leagues its earlier saves left in the history.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "league/league.hpp"

namespace fairwick::league {

// A league as one save wrote it, with the local time of that save ("2026-03-04 19:05:12").
struct SavedLeague {
  std::string time;
  League league;
};

struct PublishedLeague {
  std::string page;       // index.html, UTF-8
  std::string standings;  // standings.txt, UTF-8, no line wider than text_columns
};

inline constexpr int text_columns = 72;

// The page and the text for `current`, saved at `saved_at` (same form as SavedLeague::time),
// with the season's saved weeks from `kept` in any order. The last save of a day stands for that
// day; the current league stands for its own day and ends the season, so saves stamped on or
// after its day are left out. The same arguments always give the same bytes.
PublishedLeague publish_league(const League& current, std::string_view saved_at,
                               const std::vector<SavedLeague>& kept);

// A code-page text as page text: each byte as the console shows it, then escaped, so that no
// byte of a league can become markup (control bytes show as their console glyphs).
std::string html_text(std::string_view code_page);

}  // namespace fairwick::league
