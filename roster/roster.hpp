// The roster screens: a new league, the listing, adding, searching and deleting players, a
// player's new score and points, and the lowest net scores.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/app.hpp"

namespace fairwick::roster {

using app::App;
using app::Step;

Step start_new_league(App& app);
Step player_listing(App& app);
// Main menu "4": new players until END is typed or the roster is full.
Step add_players(App& app);
// A team short of players: one new player, then the review of the whole list.
Step add_one_player(App& app);
// Main menu "2": the player found is shown with the result menu, whose choices hand him on.
app::Next search_player(App& app);
// Main menu "5": the player found goes straight to his new score.
app::Next search_for_score(App& app);
// The new score of `player`. "C" searches again: from the result menu with search_player, in
// the round of main menu "5" with search_for_score.
Step add_score(App& app, int player);
Step add_next_score(App& app, int player);
Step delete_player(App& app, int player);
Step lowest_net_scores(App& app);
// Main menu "E": a player's scores, points and team, or a team's points to date, corrected.
Step correct_entries(App& app);

// The heading above player lines, and one player's line; both start at the cursor's line.
void show_roster_heading(console::Console& c);
void show_player_line(console::Console& c, const league::League& league, int p);

// A search screen: `title` as a banner at row 1, `column`, and the name prompt; then the line
// ends and the first player whose name begins with the typed name, if any, is handed back.
std::optional<int> search_screen(App& app, std::string_view title, int column);

// "NO SUCH PLAYER HAS BEEN FOUND IN THE SYSTEM" on a cleared screen, then an empty line.
void not_found_screen(console::Console& c);

// The choices below a search's result, each at column 28 with an empty line before the first
// and after each: "(S) SEARCH FOR ANOTHER PLAYER", "(R) RETURN TO MENU", then `own_choices`.
// Returns the key upper-cased (0 for a special key).
char result_menu(console::Console& c, std::initializer_list<std::string_view> own_choices);

// The name lookup for the weekly entries: the first player whose name begins with `name`.
// When none does, the not-found screen decides: "S" searches again and hands back the player
// found then; any other key leaves for the main menu (throws app::Leave).
int find_player(App& app, std::string_view name);

// The 20 scores and team of player `player`, his points set to "0" and his handicap computed.
// Returns to the caller, which decides what follows.
void enter_player_record(App& app, int player);

// The review after a player list: every handicap recomputed and every player shown, then "1"
// offers the whole new league again; anything else leads to the main menu.
Step review_player_list(App& app);

}  // namespace fairwick::roster
