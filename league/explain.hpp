// A handicap explained: the score slots, which of them count, and each step of the rule up to
// the handicap as the file stores it and the listing shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "league/league.hpp"

namespace fairwick::league {

// Player p's handicap worked out in plain text (UTF-8), from the handicap rule's own steps.
std::string handicap_explanation(const League& league, int p);

// The explanation for the first player whose name begins with `query` (code-page text, upper-
// cased as the search does); none when no name does.
std::optional<std::string> explain_handicap(const League& league, std::string_view query);

}  // namespace fairwick::league
