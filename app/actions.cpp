#include "app/actions.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "league/csv_export.hpp"
#include "league/explain.hpp"
#include "league/files.hpp"
#include "league/history.hpp"
#include "league/league_file.hpp"
#include "league/publish.hpp"
#include "league/schedule.hpp"
#include "league/unicode_text.hpp"

namespace fairwick::app {

namespace {

using league::league_file_name;

int refuse(const std::string& why) {
  std::fprintf(stderr, "fairwick: %s\n", why.c_str());
  return 1;
}

int wrong(const std::string& why) {
  std::fprintf(stderr, "fairwick: %s\n", why.c_str());
  return 2;
}

int put(std::FILE* out, const std::string& text, const std::string& where) {
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    return refuse("cannot write to " + where + ": " + std::strerror(errno));
  }
  return 0;
}

// The league as the program loads it. Only a complete league is used: a part of one would
// give wrong answers without a word.
std::optional<std::string> load(league::League& lg) {
  league::DiskStore files(".");
  try {
    const league::LoadReport report = league::load_league(lg, files);
    if (!report.complete) {
      return league_file_name + " could not be read to its end (" + std::to_string(report.players_read) +
             " players read); start fairwick to see what it holds";
    }
  } catch (const league::LeagueFileMissing&) {
    return "there is no " + league_file_name + " in this directory";
  } catch (const Failure& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::optional<int> number_in(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

int explain(const std::string& typed) {
  const std::optional<std::string> query = league::code_page_text(typed);
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  const std::optional<std::string> text = query ? league::explain_handicap(lg, *query) : std::nullopt;
  if (!text) return refuse("no player's name begins with " + typed);
  return put(stdout, *text, "standard output");
}

int export_csv(const std::string& target) {
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  const std::string csv = league::league_csv(lg);
  if (target == "-") return put(stdout, csv, "standard output");
  struct stat league_info {};
  struct stat target_info {};
  if (::stat(league_file_name.c_str(), &league_info) == 0 && ::stat(target.c_str(), &target_info) == 0 &&
      league_info.st_dev == target_info.st_dev && league_info.st_ino == target_info.st_ino) {
    return refuse(target + " is the league file itself; name another file for the export");
  }
  std::FILE* out = std::fopen(target.c_str(), "wb");
  if (out == nullptr) return refuse("cannot write " + target + ": " + std::strerror(errno));
  const int status = put(out, csv, target);
  if (std::fclose(out) != 0 && status == 0)
    return refuse("cannot write " + target + ": " + std::strerror(errno));
  return status;
}

int schedule(int teams, std::optional<int> weeks) {
  // The league's name heads the schedule where there is a league.
  std::string heading;
  league::League lg;
  if (!load(lg)) {
    heading = lg.settings.league_name.substr(0, 60);
    if (!lg.settings.league_day.empty()) heading += ", " + lg.settings.league_day.substr(0, 16);
    heading = league::utf8_text(heading);
  }
  const auto plan = league::round_robin(teams, weeks.value_or(league::round_weeks(teams)));
  return put(stdout, league::schedule_text(plan, teams, heading), "standard output");
}

int history() {
  league::DiskStore files(".");
  std::vector<league::KeptLeague> kept;
  try {
    kept = league::kept_leagues_of(files, league_file_name);
  } catch (const Failure& e) {
    return refuse(e.what());
  }
  if (kept.empty()) {
    return put(stdout,
               "No league has been kept in " + league::history_folder_name(league_file_name) + "/ yet.\n",
               "standard output");
  }
  return put(stdout, league::history_listing(kept), "standard output");
}

int restore(const std::string& which) {
  league::DiskStore files(".");
  league::LeagueLock lock;
  try {
    lock = files.lock(league_file_name);
    // With the lock held, what an interrupted save left behind is nobody's.
    files.remove_leftovers(league_file_name);
    return put(stdout, league::restore_from_history(files, which) + ".\n", "standard output");
  } catch (const league::LeagueInUse& e) {
    return refuse(std::string(e.what()) + "; close it there before restoring");
  } catch (const Failure& e) {
    return refuse(e.what());
  }
}

// The members' page and the standings as text in `target`, from the league and its history.
// Nothing is locked: both are only read. Each file is written beside its old self and renamed.
int publish(const std::string& target) {
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  struct stat info {};
  std::tm local{};
  if (::stat(league_file_name.c_str(), &info) != 0 || ::localtime_r(&info.st_mtime, &local) == nullptr) {
    return refuse("cannot tell when " + league_file_name + " was saved: " + std::strerror(errno));
  }
  char saved_at[32];
  std::strftime(saved_at, sizeof saved_at, "%Y-%m-%d %H:%M:%S", &local);

  league::DiskStore files(".");
  std::vector<league::SavedLeague> kept;
  try {
    for (const league::KeptLeague& entry : league::kept_leagues_of(files, league_file_name)) {
      // Only a complete league stands for a week; a link is not followed.
      if (!entry.complete) continue;
      const league::KeptFile file = files.read_kept(league_file_name, entry.entry.file_name);
      league::SavedLeague saved{entry.saved, {}};
      if (file.not_a_file.empty() && file.file.complete &&
          league::parse_league(file.file.bytes, saved.league).complete)
        kept.push_back(std::move(saved));
    }
  } catch (const Failure& e) {
    return refuse(e.what());
  }
  const league::PublishedLeague pages = league::publish_league(lg, saved_at, kept);

  std::error_code error;
  std::filesystem::create_directories(target, error);
  if (error || !std::filesystem::is_directory(target, error)) {
    return refuse("cannot write " + target + ": " +
                  (error ? error.message() : std::string("not a directory")));
  }
  try {
    league::DiskStore out(target);
    out.replace("standings.txt", pages.standings);
    out.replace("index.html", pages.page);
  } catch (const Failure& e) {
    return refuse("cannot write " + target + ": " + e.what());
  }
  return 0;
}

}  // namespace

bool is_action(std::string_view arg) {
  return arg == "--explain" || arg == "--export-csv" || arg == "--schedule" || arg == "--history" ||
         arg == "--restore" || arg == "--publish";
}

int run_action(int argc, char** argv, int at) {
  const std::string action = argv[at];
  const std::vector<std::string> operands(argv + at + 1, argv + argc);
  const auto needs = [&](std::size_t low, std::size_t high, const char* form) -> std::optional<int> {
    if (operands.size() >= low && operands.size() <= high) return std::nullopt;
    if (high == 0) return wrong("the option " + action + " takes no arguments");
    return wrong("the option " + action + " needs " + form + ": fairwick " + action + " " + form);
  };
  if (action == "--explain") {
    if (const auto bad = needs(1, 1, "NAME")) return *bad;
    return explain(operands[0]);
  }
  if (action == "--export-csv") {
    if (const auto bad = needs(1, 1, "FILE")) return *bad;
    return export_csv(operands[0]);
  }
  if (action == "--schedule") {
    if (const auto bad = needs(1, 2, "N [WEEKS]")) return *bad;
    const auto teams = number_in(operands[0], league::schedule_min_teams, league::schedule_max_teams);
    if (!teams) return wrong("the number of teams for --schedule is 2 to 12, not " + operands[0]);
    std::optional<int> weeks;
    if (operands.size() == 2) {
      weeks = number_in(operands[1], 1, league::schedule_max_weeks);
      if (!weeks) {
        return wrong("the number of weeks for --schedule is 1 to " +
                     std::to_string(league::schedule_max_weeks) + ", not " + operands[1]);
      }
    }
    return schedule(*teams, weeks);
  }
  if (action == "--history") {
    if (const auto bad = needs(0, 0, "")) return *bad;
    return history();
  }
  if (action == "--publish") {
    if (const auto bad = needs(1, 1, "DIR")) return *bad;
    return publish(operands[0]);
  }
  if (const auto bad = needs(1, 1, "WHICH")) return *bad;
  return restore(operands[0]);
}

}  // namespace fairwick::app
