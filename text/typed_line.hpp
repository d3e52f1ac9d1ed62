// A typed line read as items: texts (bare, or in quotes) and numbers, separated by commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fairwick::text {

enum class Item { text, number };

struct Answer {
  std::string text;  // a text item
  float number = 0;  // a number item
};

// The result of splitting a typed line into items.
struct SplitResult {
  enum class Status { ok, redo, overflow } status = Status::ok;
  std::vector<Answer> answers;
};
SplitResult split_typed_line(std::string_view line, const std::vector<Item>& items);

}  // namespace fairwick::text
