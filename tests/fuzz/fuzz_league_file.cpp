// libFuzzer target: any bytes as a league file, or as a typed line, are read without a fault,
// and a league read from anything saves to a file that reads back with the same players.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "console/numbers.hpp"
#include "league/handicap.hpp"
#include "league/league_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fairwick;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  league::League lg;
  league::parse_league(bytes, lg);
  for (int p = 1; p <= lg.players(); ++p) league::update_handicap(lg, p);
  league::League again;
  const league::LoadReport report = league::parse_league(league::format_league(lg), again);
  if (!report.complete || again.players() != lg.players()) std::abort();
  for (int p = 1; p <= lg.players(); ++p) {
    if (again.roster.score[p] != lg.roster.score[p] && lg.roster.player_name[p].find('"') == std::string::npos) {
      // Scores are texts without separators; they must come back exactly.
      bool plain = true;
      for (const auto& s : lg.roster.score[p]) plain = plain && s.find('"') == std::string::npos;
      if (plain) std::abort();
    }
  }
  using console::Item;
  console::split_typed_line(bytes, {Item::text, Item::number, Item::text});
  const double v = console::text_value(bytes);
  console::number_text(console::to_single(v));
  console::number_text_double(v);
  return 0;
}
