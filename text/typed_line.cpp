/*
 * Walks a typed line once from left to right, with one position shared by all items, and gives one
 * answer per requested item. Text is cut out here, while numbers go through scan_number. Whatever
 * stands where a comma or the end of the line is due means redo, and neither redo nor overflow
 * hands back any answers.
 */
#include "text/typed_line.hpp"

#include "text/numbers.hpp"

namespace fairwick::text {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SplitResult split_typed_line(std::string_view line, const std::vector<Item>& items) {
  SplitResult result;
  bool overflow = false;
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < line.size() && is_blank(line[i])) ++i;
  };
  for (std::size_t n = 0; n < items.size(); ++n) {
    if (n > 0) {
      // The previous item left us on a comma; anything else means too few items.
      if (i >= line.size() || line[i] != ',') return {SplitResult::Status::redo, {}};
      ++i;
    }
    skip_blanks();
    Answer answer;
    if (items[n] == Item::text) {
      if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        const std::size_t stop = close == std::string_view::npos ? line.size() : close;
        answer.text = std::string(line.substr(i + 1, stop - i - 1));
        // Only blanks may follow a closing quote before the comma, so "A"B ends in redo; an
        // unclosed quote takes the rest of the line, commas included.
        i = close == std::string_view::npos ? line.size() : close + 1;
      } else {
        const std::size_t comma = line.find(',', i);
        const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
        std::size_t last = stop;
        while (last > i && is_blank(line[last - 1])) --last;
        answer.text = std::string(line.substr(i, last - i));
        i = stop;
      }
    } else {
      const NumberScan scan = scan_number(line, i, true);
      i = scan.end;
      // Only noted here, because a wrong comma or leftover text further on still makes the result
      // redo, which outranks overflow.
      if (overflows_single(scan.value)) overflow = true;
      answer.number = to_single(scan.value);
    }
    skip_blanks();
    result.answers.push_back(std::move(answer));
  }
  if (i != line.size()) return {SplitResult::Status::redo, {}};
  if (overflow) return {SplitResult::Status::overflow, {}};
  return result;
}

}  // namespace fairwick::text
