// libFuzzer target: any bytes as a league file, with a season of three saved weeks, give a page
// and a text without a fault; the page's markup is only the page's own (every "<" opens one of
// its own elements, none of its texts carries a control character) and the text keeps to its
// columns, both in UTF-8.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "league/publish.hpp"
#include "storage/league_file.hpp"

namespace {

// The number of code points, or -1 for what is no UTF-8 or holds a control character.
long columns(std::string_view text) {
  long count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    if (lead < 0x80) {
      if ((lead < 0x20 && lead != '\n') || lead == 0x7F) return -1;
    } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
      more = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
      more = 3;
    } else {
      return -1;
    }
    if (text.size() - i <= more) return -1;
    for (std::size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
    }
    i += more + 1;
    ++count;
  }
  return count;
}

const std::set<std::string, std::less<>> own_elements = {
    "!DOCTYPE", "html",  "head",     "meta",   "title", "style",      "body",  "header", "h1",     "p",
    "dl",       "dt",    "dd",       "time",   "main",  "section",    "h2",    "h3",     "div",    "table",
    "caption",  "thead", "tbody",    "tr",     "th",    "td",         "svg",   "rect",   "figure", "g",
    "line",     "text",  "polyline", "circle", "desc",  "figcaption", "footer"};

bool own_markup(std::string_view page) {
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    const std::size_t end = page.find('>', at);
    if (end == std::string_view::npos || page.substr(at + 1, end - at).find('<') != std::string_view::npos)
      return false;
    std::size_t name = at + 1;
    if (name < end && page[name] == '/') ++name;
    const std::size_t name_end = page.find_first_of(" >/", name);
    if (own_elements.find(page.substr(name, name_end - name)) == own_elements.end()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fairwick::league;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  League lg;
  parse_league(bytes, lg);
  std::vector<SavedLeague> kept = {{"2026-12-30 19:00:00", lg}, {"2026-12-23 19:00:00", lg}};
  kept[1].league.teams.team_points[1] = "7";
  const PublishedLeague out = publish_league(lg, "2027-01-06 21:30:00", kept);
  if (columns(out.page) < 0 || !own_markup(out.page)) std::abort();
  std::size_t from = 0;
  while (from < out.standings.size()) {
    std::size_t end = out.standings.find('\n', from);
    if (end == std::string::npos) end = out.standings.size();
    const long width = columns(out.standings.substr(from, end - from));
    if (width < 0 || width > text_columns) std::abort();
    from = end + 1;
  }
  return 0;
}
