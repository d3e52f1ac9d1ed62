// The league in memory: settings, roster, team points, the week's entries, the reserved
// fields of the league file.
#pragma once

#include <array>
#include <string>

#include "league/stored_number.hpp"

namespace fairwick::league {

inline constexpr int max_players = 100;
inline constexpr int max_teams = 12;
inline constexpr int max_team_size = 10;  // members of a team on the sheet and in its line-up
inline constexpr int score_slots = 20;
inline constexpr int weekly_slots = 10;

template <typename T, int N>
using Slots = std::array<T, N + 1>;  // slot 0 is unused or the empty record, slots 1 to N are numbered

struct LeagueSettings {
  std::string league_name;
  std::string league_day;
  StoredNumber team_count;  // as typed
  StoredNumber team_size;   // as typed
  float holes = 0;
  float course_par = 0;
  float handicap_method = 0;
  std::string president;
  std::string sub_coordinator;
  std::string handicapper;
};

struct PlayerRoster {
  Slots<std::string, max_players> player_name{};
  Slots<Slots<std::string, score_slots>, max_players> score{};  // slot 20 is the newest
  Slots<StoredNumber, max_players> handicap{};
  Slots<std::string, max_players> team_no{};  // "1" to "12", or "S" for a substitute
  Slots<float, max_players> week_points{};
  Slots<StoredNumber, max_players> total_points{};
};

struct TeamPoints {
  Slots<StoredNumber, max_teams> team_points{};
};

// Player numbers in the order entered; 0 names no player and ends a list that is not full.
struct WeeklyEntries {
  Slots<int, weekly_slots> sub_player{};
  Slots<int, weekly_slots> sub_for{};
  Slots<int, weekly_slots> did_not_play{};
  Slots<int, weekly_slots> no_sub_available{};
  Slots<int, weekly_slots> low_gross{};
  Slots<int, weekly_slots> low_net{};
};

// Carried at the end of the file's second line and written back unchanged.
struct ReservedFields {
  std::array<float, 3> numbers{};
  std::string text;
};

struct League {
  LeagueSettings settings;
  PlayerRoster roster;
  TeamPoints teams;
  WeeklyEntries weekly;
  ReservedFields reserved_fields;

  // The number of roster slots in use: players 1 to players() are the roster.
  int players() const { return players_; }
  // Kept inside the table, so that every walk over the roster stays in bounds.
  void set_players(int count);

 private:
  int players_ = 0;
};

// A value that indexes a table: rounded to the nearest whole number, halves to the even one.
int whole(float value);

}  // namespace fairwick::league
