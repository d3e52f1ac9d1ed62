/*
 * Turns the figures from handicap_steps into a plain-text account of one player's handicap.
 * explain_handicap finds the player and passes the number to handicap_explanation, which appends a
 * heading, the method, the score slots and then the arithmetic to one string. It returns early
 * when the method computes nothing or no score is recorded, so the arithmetic at the end can rely
 * on a divisor above 0. The league is only read: a handicap that is out of date is reported, not
 * updated.
 */
#include "league/explain.hpp"

#include <cstdio>

#include "league/handicap.hpp"
#include "league/roster_rules.hpp"
#include "league/unicode_text.hpp"
#include "text/numbers.hpp"

namespace fairwick::league {

namespace {

std::string decimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// The whole number the listing shows for a stored handicap text.
std::string listed(const StoredNumber& handicap) {
  // playing_handicap rounds down, not towards zero: 7.7 is listed as 7, and -0.3 as -1.
  return text::stored_number_text(text::to_single(playing_handicap(handicap)));
}

// A stored text as the explanation names it.
std::string shown(const std::string& text) { return text.empty() ? "an empty text" : utf8_text(text); }

std::string padded(std::string text, std::size_t width) {
  // Pads but does not cut: a text of `width` bytes or more comes back whole and pushes what
  // follows to the right.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string step_line(const std::string& what, const std::string& value) {
  // Two blanks and a 36-wide label put the value in column 39, so that the figures line up under
  // each other.
  return "  " + padded(what, 36) + value + "\n";
}

}  // namespace

std::string handicap_explanation(const League& league, int p) {
  // The same bounds handicap_steps applies; past them the roster arrays below would be indexed
  // outside the player slots.
  if (p < 1 || p > max_players) return {};
  const HandicapSteps steps = handicap_steps(league, p);
  const PlayerRoster& r = league.roster;
  const StoredNumber& stored = r.handicap[p];
  std::string out = utf8_text(r.player_name[p]) + ", player " + std::to_string(p) + " of " +
                    utf8_text(league.settings.league_name) + "\n";
  const std::string method_text = text::stored_number_text(league.settings.handicap_method);
  if (steps.method == 0) {
    out += "Handicap method " + method_text + ": neither 20 nor 13, so no handicap is worked out\n";
  } else {
    out += "Handicap method " + method_text + ": the best 10 of the last " + std::to_string(steps.method) +
           " scores, at 96 %, less the course par\n";
  }
  out += "\nScore slots as stored, oldest first (slot 20 is the newest):\n";
  for (int k = 1; k <= score_slots; ++k) {
    // One-digit slot numbers get a blank in front, so that " 9" and "10" align on the right.
    std::string line =
        "  slot " + padded((k < 10 ? " " : "") + std::to_string(k), 4) + padded(utf8_text(r.score[p][k]), 8);
    // The order of the tests matters. Slots before steps.first are never evaluated and keep the
    // value 0, so they must be caught before the test for an empty score.
    if (steps.method == 0) {
      // Nothing is counted or skipped.
    } else if (k < steps.first) {
      line += "not among the last 13";
    } else if (steps.counted[k]) {
      line += "counted";
    } else if (steps.value[k] == 0) {
      line += "no score, skipped";
    } else if (steps.computed()) {
      line += "not among the best 10";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  out += "\n";
  if (steps.method == 0) {
    out += "The handicap stays as LEAGDAT holds it: " + shown(stored.text()) + ", " + listed(stored) +
           " in the player listing.\n";
    return out;
  }
  // Method 13 starts at slot 8, so 20 - 8 + 1 = 13 slots are considered; with 3 of them empty, 10
  // scores are recorded.
  const int considered = score_slots - steps.first + 1;
  const int recorded = considered - steps.empty;
  if (!steps.computed()) {
    out += "No score in the " + std::to_string(considered) +
           " slots considered: no handicap is worked out, and it stays as LEAGDAT holds it: " +
           shown(stored.text()) + ", " + listed(stored) + " in the player listing.\n";
    return out;
  }
  const std::string slots = " in the last " + std::to_string(considered) + " slots";
  // Ten is the limit of what counts: 11 recorded scores leave one out, while 10 or fewer all count
  // and the divisor equals their number.
  if (recorded > 10) {
    out += "Counted: the lowest 10 of the " + std::to_string(recorded) + " scores" + slots;
  } else {
    out += "Counted: " +
           (recorded == 1 ? std::string("the only score") : "all " + std::to_string(recorded) + " scores") +
           slots;
  }
  if (steps.empty > 0) {
    out += " (" + std::to_string(steps.empty) + (steps.empty == 1 ? " slot" : " slots") +
           " without a score skipped)";
  }
  out += "\n";
  const std::string sum_text = text::stored_number_text(steps.sum);
  out += step_line("Sum of the counted scores", sum_text);
  // The average is worked out for display only. The rule multiplies the sum by its factor before
  // dividing, so the next line shows its own steps.ninety_six and not 96 % of this rounded figure.
  out += step_line("Average (" + sum_text + " / " + std::to_string(steps.divisor) + ")",
                   decimals(static_cast<double>(steps.sum) / steps.divisor));
  out += step_line("96 % of the average", decimals(steps.ninety_six));
  out += step_line("Plus .5, so that it rounds half up", decimals(steps.ninety_six + 0.5));
  // With a sum of 450 over 10 scores and par 36 the lines read 45.0000, 43.2000, 43.7000 and
  // 7.7000, and the listing shows 7.
  out += step_line("Less the course par " + text::stored_number_text(league.settings.course_par),
                   decimals(steps.unrounded));
  // When the stored handicap agrees with the fresh result, one pair of lines covers both the
  // stored and the listed value.
  if (stored == steps.text) {
    out += step_line("Handicap as LEAGDAT stores it", steps.text);
    out += step_line("Handicap in the player listing", listed(steps.text));
    return out;
  }
  // A score added or a setting changed since the last update: the rule's result is not yet the
  // handicap in use, and the two are told apart.
  out += step_line("By the rule, from the scores now", steps.text);
  out += step_line("In the player listing once updated", listed(steps.text));
  out += "\nThe handicap in use is the one LEAGDAT stores: " + shown(stored.text()) + ", " + listed(stored) +
         " in the player listing,\n"
         "worked out from earlier scores or settings. The player listing and the weekly sheet\n"
         "use it until the handicaps are next updated (U on the add-score screen, 8 in the\n"
         "main menu, or the roll-over after the weekly sheet); then it becomes " +
         steps.text + ".\n";
  return out;
}

std::optional<std::string> explain_handicap(const League& league, std::string_view query) {
  // When several names share the prefix, the search decides on a single player; no list of matches
  // is offered.
  const std::optional<int> p = find_by_prefix(league, query);
  if (!p) return std::nullopt;
  return handicap_explanation(league, *p);
}

}  // namespace fairwick::league
