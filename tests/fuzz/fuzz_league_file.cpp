// libFuzzer target: any bytes as a league file, or as a typed line, are read without a fault,
// and a league read from anything saves to a file that reads back with the same players and scores.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "league/handicap.hpp"
#include "storage/league_file.hpp"
#include "text/numbers.hpp"

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fairwick;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  league::League lg;
  league::parse_league(bytes, lg);
  for (int p = 1; p <= lg.players(); ++p) league::update_handicap(lg, p);
  league::League again;
  const league::LoadReport report = league::parse_league(league::format_league(lg), again);
  if (!report.complete || again.players() != lg.players()) std::abort();
  // A save keeps every score; only blanks at a text's ends may go, as the file's reader drops them.
  for (int p = 1; p <= lg.players(); ++p) {
    for (int k = 1; k <= league::score_slots; ++k) {
      if (trimmed(again.roster.score[p][k]) != trimmed(lg.roster.score[p][k])) std::abort();
    }
  }
  using text::Item;
  text::split_typed_line(bytes, {Item::text, Item::number, Item::text});
  const double v = text::text_value(bytes);
  text::number_text(text::to_single(v));
  text::number_text_double(v);
  return 0;
}
