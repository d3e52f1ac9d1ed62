// The screens of the chain, and the way a called operation leaves its caller for another screen.
#pragma once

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

// Thrown by an operation that normally returns to its caller (the name lookup, the team
// listing in the roll-over) when it must go to another screen instead; the chain catches it
// before the error recovery and goes on at `next`.
struct Leave {
  Step next;
};

}  // namespace fairwick::app
