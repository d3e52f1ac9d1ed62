// The table of screens: each Step, the function that runs it, and where a failure during it leads.
#include <array>
#include <type_traits>

#include "roster/roster.hpp"
#include "setup/setup.hpp"
#include "shell/chain.hpp"
#include "shell/shell.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::app {

namespace {

// Runs `screen` with what the step that led to it carries: the player it works on, the failure
// that stopped a printout, or nothing.
template <auto screen>
Next given(App& app, [[maybe_unused]] const Next& arrived) {
  // The condition depends on the template parameter, so the branches not chosen are never
  // instantiated; without constexpr, screen(app) would fail to compile for a screen that also
  // takes a player.
  if constexpr (std::is_invocable_v<decltype(screen), App&>) {
    return screen(app);
  } else if constexpr (std::is_invocable_v<decltype(screen), App&, int>) {
    // A step that leads to such a screen has to put the player into its Next.
    return screen(app, arrived.player());
  } else {
    // Takes whatever fits neither form above; a screen that cannot be called with the failure is
    // refused by the compiler.
    return screen(app, arrived.stopped());
  }
}

// What a screen is, and where the chain goes when a failure abandons it: the print routine,
// or for a printout the screen that says why it stopped.
struct Row {
  // Read only by the compile-time check of the order; the lookups go by the row's position.
  Step step;
  // An instance of given, which lets screens with different parameters share one pointer type.
  ScreenFn run;
  Step after_failure;
};

// Indexed by the value of Step, so a new step's row goes at the same place as its enumerator. Two
// rows lead to a screen of their own after a failure: pair_entry to sheet_stopped and
// statistics_printout to statistics_stopped.
constexpr Row table[] = {
    {Step::start_up, given<start_up>, Step::print_routine},
    {Step::main_menu, given<main_menu>, Step::print_routine},
    {Step::update_all_handicaps, given<update_all_handicaps>, Step::print_routine},
    {Step::exit_routine, given<exit_routine>, Step::print_routine},
    {Step::save_current_data, given<save_current_data>, Step::print_routine},
    {Step::new_league, given<roster::start_new_league>, Step::print_routine},
    {Step::player_listing, given<roster::player_listing>, Step::print_routine},
    {Step::add_player, given<roster::add_players>, Step::print_routine},
    {Step::add_one_player, given<roster::add_one_player>, Step::print_routine},
    {Step::search_player, given<roster::search_player>, Step::print_routine},
    {Step::add_score, given<roster::add_score>, Step::print_routine},
    {Step::search_for_score, given<roster::search_for_score>, Step::print_routine},
    {Step::add_next_score, given<roster::add_next_score>, Step::print_routine},
    {Step::delete_player, given<roster::delete_player>, Step::print_routine},
    {Step::lowest_net_scores, given<roster::lowest_net_scores>, Step::print_routine},
    {Step::correct_entries, given<roster::correct_entries>, Step::print_routine},
    {Step::team_listing, given<weekly::team_listing>, Step::print_routine},
    {Step::auxiliary_inputs, given<weekly::auxiliary_inputs>, Step::print_routine},
    {Step::print_routine, given<weekly::print_routine>, Step::print_routine},
    {Step::pair_entry, given<weekly::pair_entry>, Step::sheet_stopped},
    {Step::sheet_stopped, given<weekly::sheet_stopped>, Step::print_routine},
    {Step::closing_question, given<weekly::closing_question>, Step::print_routine},
    {Step::roll_over, given<weekly::roll_over>, Step::print_routine},
    {Step::setup_utilities, given<setup::setup_utilities>, Step::print_routine},
    {Step::statistics_printout, given<setup::statistics_printout>, Step::statistics_stopped},
    {Step::statistics_stopped, given<setup::statistics_stopped>, Step::print_routine},
    {Step::change_team_number, given<setup::change_team_number>, Step::print_routine},
    {Step::zero_team_points, given<setup::zero_team_points>, Step::print_routine},
    {Step::zero_player_points, given<setup::zero_player_points>, Step::print_routine},
    {Step::zero_old_scores, given<setup::zero_old_scores>, Step::print_routine},
    {Step::change_president, given<setup::change_president>, Step::print_routine},
    {Step::change_sub_coordinator, given<setup::change_sub_coordinator>, Step::print_routine},
    {Step::change_handicapper, given<setup::change_handicapper>, Step::print_routine},
    {Step::change_course_par, given<setup::change_course_par>, Step::print_routine},
    {Step::change_league_day, given<setup::change_league_day>, Step::print_routine},
    {Step::change_handicap_method, given<setup::change_handicap_method>, Step::print_routine},
    {Step::change_team_count, given<setup::change_team_count>, Step::print_routine},
    {Step::change_team_size, given<setup::change_team_size>, Step::print_routine},
};

// quit runs no screen and has no row. Its value serves as the count, so it must stay behind every
// step that has one.
constexpr std::size_t step_count = static_cast<std::size_t>(Step::quit);
// Catches a missing or surplus row, but not two rows that changed places; in_step_order is for
// that.
static_assert(std::size(table) == step_count, "every step has one row");

// Evaluated while compiling, at no cost to a run. With the first two rows swapped, row 0 would
// hold main_menu, whose value is 1, and the result would be false at i = 0.
constexpr bool in_step_order() {
  for (std::size_t i = 0; i < std::size(table); ++i) {
    if (static_cast<std::size_t>(table[i].step) != i) return false;
  }
  return true;
}
// Without this a misplaced row would compile and quietly run another step's screen.
static_assert(in_step_order(), "the rows stand in the order of the steps");

}  // namespace

// Takes any step but quit, whose index is one past the last row; the caller has to stop on quit
// before asking.
ScreenFn screen_of(Step step) { return table[static_cast<std::size_t>(step)].run; }

// The same precondition as screen_of. A failure in print_routine leads back to print_routine
// itself.
Step after_failure_of(Step step) { return table[static_cast<std::size_t>(step)].after_failure; }

}  // namespace fairwick::app
