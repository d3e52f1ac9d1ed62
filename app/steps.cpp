// The table of screens: each Step and the function that runs it.
#include <array>
#include <utility>

#include "app/chain.hpp"
#include "roster/roster.hpp"
#include "setup/setup.hpp"
#include "weekly/weekly.hpp"

namespace fairwick::app {

namespace {

constexpr std::pair<Step, ScreenFn> table[] = {
    {Step::start_up, start_up},
    {Step::main_menu, main_menu},
    {Step::update_all_handicaps, update_all_handicaps},
    {Step::exit_routine, exit_routine},
    {Step::save_current_data, save_current_data},
    {Step::new_league, roster::start_new_league},
    {Step::player_listing, roster::player_listing},
    {Step::add_player, roster::add_players},
    {Step::search_player, roster::search_player},
    {Step::add_score, roster::add_new_score},
    {Step::delete_player, roster::delete_player},
    {Step::lowest_net_scores, roster::lowest_net_scores},
    {Step::team_listing, weekly::team_listing},
    {Step::auxiliary_inputs, weekly::auxiliary_inputs},
    {Step::print_routine, weekly::print_routine},
    {Step::pair_entry, weekly::pair_entry},
    {Step::sheet_stopped, weekly::sheet_stopped},
    {Step::closing_question, weekly::closing_question},
    {Step::roll_over, weekly::roll_over},
    {Step::setup_utilities, setup::setup_utilities},
    {Step::statistics_printout, setup::statistics_printout},
    {Step::statistics_stopped, setup::statistics_stopped},
    {Step::change_team_number, setup::change_team_number},
    {Step::zero_team_points, setup::zero_team_points},
    {Step::zero_player_points, setup::zero_player_points},
    {Step::zero_old_scores, setup::zero_old_scores},
    {Step::change_president, setup::change_president},
    {Step::change_sub_coordinator, setup::change_sub_coordinator},
    {Step::change_handicapper, setup::change_handicapper},
    {Step::change_course_par, setup::change_course_par},
    {Step::change_league_day, setup::change_league_day},
    {Step::change_handicap_method, setup::change_handicap_method},
    {Step::change_team_count, setup::change_team_count},
    {Step::change_team_size, setup::change_team_size},
};

constexpr std::size_t step_count = static_cast<std::size_t>(Step::quit);
static_assert(std::size(table) == step_count, "every step has one row");

constexpr bool in_step_order() {
  for (std::size_t i = 0; i < std::size(table); ++i) {
    if (static_cast<std::size_t>(table[i].first) != i) return false;
  }
  return true;
}
static_assert(in_step_order(), "the rows stand in the order of the steps");

}  // namespace

ScreenFn screen_of(Step step) { return table[static_cast<std::size_t>(step)].second; }

}  // namespace fairwick::app
