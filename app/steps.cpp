// The table of screens: each Step, the function that runs it, and where a failure during it leads.
#include <array>

#include "app/chain.hpp"
#include "roster/roster.hpp"
#include "setup/setup.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::app {

namespace {

// What a screen is, and where the chain goes when a failure abandons it: the print routine,
// or for a printout the screen that says why it stopped.
struct Row {
  // Repeats the row's own index. The lookups never read it; only in_step_order() does, at compile
  // time.
  Step step;
  ScreenFn run;
  // Pair entry and the statistics printout lead to their own stopped screens, which in turn fall
  // back to the print routine. The print routine's row names itself, so a failure there starts it
  // again.
  Step after_failure;
};

// Indexed directly by the value of Step, with no search, so a new step needs its row at the same
// place here as in the enum. Being constexpr lets the two assertions below check it during the
// build.
constexpr Row table[] = {
    {Step::start_up, start_up, Step::print_routine},
    {Step::main_menu, main_menu, Step::print_routine},
    {Step::update_all_handicaps, update_all_handicaps, Step::print_routine},
    {Step::exit_routine, exit_routine, Step::print_routine},
    {Step::save_current_data, save_current_data, Step::print_routine},
    {Step::new_league, roster::start_new_league, Step::print_routine},
    {Step::player_listing, roster::player_listing, Step::print_routine},
    {Step::add_player, roster::add_players, Step::print_routine},
    {Step::add_one_player, roster::add_one_player, Step::print_routine},
    {Step::search_player, roster::search_player, Step::print_routine},
    {Step::add_score, roster::add_new_score, Step::print_routine},
    {Step::search_for_score, roster::search_for_score, Step::print_routine},
    {Step::add_next_score, roster::add_next_score, Step::print_routine},
    {Step::delete_player, roster::delete_player, Step::print_routine},
    {Step::lowest_net_scores, roster::lowest_net_scores, Step::print_routine},
    {Step::correct_entries, roster::correct_entries, Step::print_routine},
    {Step::team_listing, weekly::team_listing, Step::print_routine},
    {Step::auxiliary_inputs, weekly::auxiliary_inputs, Step::print_routine},
    {Step::print_routine, weekly::print_routine, Step::print_routine},
    {Step::pair_entry, weekly::pair_entry, Step::sheet_stopped},
    {Step::sheet_stopped, weekly::sheet_stopped, Step::print_routine},
    {Step::closing_question, weekly::closing_question, Step::print_routine},
    {Step::roll_over, weekly::roll_over, Step::print_routine},
    {Step::setup_utilities, setup::setup_utilities, Step::print_routine},
    {Step::statistics_printout, setup::statistics_printout, Step::statistics_stopped},
    {Step::statistics_stopped, setup::statistics_stopped, Step::print_routine},
    {Step::change_team_number, setup::change_team_number, Step::print_routine},
    {Step::zero_team_points, setup::zero_team_points, Step::print_routine},
    {Step::zero_player_points, setup::zero_player_points, Step::print_routine},
    {Step::zero_old_scores, setup::zero_old_scores, Step::print_routine},
    {Step::change_president, setup::change_president, Step::print_routine},
    {Step::change_sub_coordinator, setup::change_sub_coordinator, Step::print_routine},
    {Step::change_handicapper, setup::change_handicapper, Step::print_routine},
    {Step::change_course_par, setup::change_course_par, Step::print_routine},
    {Step::change_league_day, setup::change_league_day, Step::print_routine},
    {Step::change_handicap_method, setup::change_handicap_method, Step::print_routine},
    {Step::change_team_count, setup::change_team_count, Step::print_routine},
    {Step::change_team_size, setup::change_team_size, Step::print_routine},
};

// Enumerators count from 0 and quit is the last, so its value equals the number of steps before
// it: 38 now. quit itself has no row. A step added after quit would not be counted.
constexpr std::size_t step_count = static_cast<std::size_t>(Step::quit);
static_assert(std::size(table) == step_count, "every step has one row");

// The count alone would miss two swapped rows. With main_menu (1) placed first, table[0].step is 1
// while i is 0, and the result is false.
constexpr bool in_step_order() {
  for (std::size_t i = 0; i < std::size(table); ++i) {
    if (static_cast<std::size_t>(table[i].step) != i) return false;
  }
  return true;
}
static_assert(in_step_order(), "the rows stand in the order of the steps");

}  // namespace

// The step must not be quit: its value, 38, is one past the last row, and nothing here checks the
// index. The chain has to end before asking for that screen.
ScreenFn screen_of(Step step) { return table[static_cast<std::size_t>(step)].run; }

// Same precondition as screen_of(): quit has no row to read.
Step after_failure_of(Step step) { return table[static_cast<std::size_t>(step)].after_failure; }

}  // namespace fairwick::app
