// The screens of the chain, what one screen hands to the next, and the way a called operation
// leaves its caller for another screen.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace fairwick::app {

// One value per screen; the table in steps.cpp maps each to its function.
enum class Step {
  start_up,
  main_menu,
  update_all_handicaps,
  exit_routine,
  save_current_data,
  // Roster.
  new_league,
  player_listing,
  add_player,        // players until END
  add_one_player,    // one player, then the review of the whole list
  search_player,     // the player found is shown with the result menu
  add_score,         // "C" searches again with the result menu
  search_for_score,  // the player found goes straight to add_next_score
  add_next_score,    // "C" searches for the next player's score
  delete_player,
  lowest_net_scores,
  correct_entries,  // main menu "E": a player's or a team's entries put right
  // The week.
  team_listing,
  auxiliary_inputs,
  print_routine,
  pair_entry,
  sheet_stopped,
  closing_question,
  roll_over,
  // Set-up.
  setup_utilities,
  statistics_printout,
  statistics_stopped,
  change_team_number,
  zero_team_points,
  zero_player_points,
  zero_old_scores,
  change_president,
  change_sub_coordinator,
  change_handicapper,
  change_course_par,
  change_league_day,
  change_handicap_method,
  change_team_count,
  change_team_size,
  quit,
};

// The failure that stopped a printout, for the screen that says why.
struct Stopped {
  std::string reason;
  std::size_t name_at = 0;    // where a file name in it starts, shown with its own letters
  std::size_t name_size = 0;  // and its length, 0 for none
};

// Where the chain goes next, with what that screen needs. A screen that hands nothing on
// returns just its Step.
struct Next {
  Next(Step to) : step(to) {}
  Next(Step to, int player) : step(to), with(player) {}
  Next(Step to, Stopped failure) : step(to), with(std::move(failure)) {}

  // The player that the next screen works on; 0 for none.
  int player() const {
    const int* p = std::get_if<int>(&with);
    return p != nullptr ? *p : 0;
  }
  // What stopped a printout; no reason when nothing did.
  Stopped stopped() const {
    const Stopped* f = std::get_if<Stopped>(&with);
    return f != nullptr ? *f : Stopped{};
  }

  bool operator==(Step other) const { return step == other; }

  Step step;
  std::variant<std::monostate, int, Stopped> with;
};

// Thrown from deep inside an input when it must go to another screen instead of returning to
// its caller (the name lookup of the weekly entries); the chain catches it before the error
// recovery and goes on at `next`.
struct Leave {
  Step next;
};

}  // namespace fairwick::app
