/*
 * Carries out command-line requests on the league in the current directory without opening a
 * screen. find_action turns an option into a row of the table, and that row's function receives
 * the operands and returns the exit status. Actions that only read fill a local League through
 * load and send their text out through put or, for the members' page, through a DiskStore on the
 * target folder. Restoring, recovering and discarding take the league lock before they change
 * anything and hold it until they return. Recovering and discarding share open_unsaved, which
 * checks the journal in full before either one acts on it.
 */
#include "shell/actions.hpp"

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
#include "league/publish.hpp"
#include "league/schedule.hpp"
#include "league/unicode_text.hpp"
#include "shell/journal.hpp"
#include "storage/files.hpp"
#include "storage/history.hpp"
#include "storage/journal.hpp"
#include "storage/league_file.hpp"
#include "storage/own_files.hpp"
#include "text/escaped.hpp"

namespace fairwick::app {

namespace {

using league::league_file_name;

// The messages echo what was typed and what a league holds: shown on the terminal, never obeyed.
int say(const std::string& why, int status) {
  // Control characters are escaped here, so callers can pass operands and file names just as they
  // came. Handing the status back lets a caller report and return in one statement.
  std::fprintf(stderr, "fairwick: %s\n", text::escaped_controls(why).c_str());
  return status;
}

// Status 1 means the request could not be carried out; wrong below gives 2, for an argument that
// is itself at fault.
int refuse(const std::string& why) { return say(why, 1); }

int wrong(const std::string& why) { return say(why, 2); }

int put(std::FILE* out, const std::string& text, const std::string& where) {
  // fwrite may only fill the stream's buffer, so the flush is what brings out an error such as a
  // full disk before success is reported.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    return refuse("cannot write to " + where + ": " + std::strerror(errno));
  }
  return 0;
}

// The league as the program loads it. Only a complete league is used: a part of one would
// give wrong answers without a word.
std::optional<std::string> load(league::League& lg) {
  // The result reads backwards from a usual success flag: nullopt means the league is loaded, and
  // a string is the reason it was not. After a reason, lg may hold part of a league and must not
  // be used.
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

std::string journal_time(std::time_t when) {
  std::tm local{};
  char text[32] = "an unknown time";
  // The buffer starts with the fallback text, which stays when the time cannot be converted. A
  // date with a four-digit year takes 19 characters and the terminator, well within 32.
  if (::localtime_r(&when, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The read-only actions read LEAGDAT as before, but a journal beside it is worth a word.
void mention_unsaved() {
  league::JournalFile journal(".");
  if (!journal.exists()) return;
  std::string when;
  try {
    const league::FileRead file = journal.read();
    // The time is added only when the journal was read to its end and decodes; otherwise the
    // notice goes out without it.
    if (const auto contents = league::decode_journal(file.bytes); contents && file.complete)
      when = " (last changed " + journal_time(contents->changed) + ")";
  } catch (const Failure&) {
    // Not a regular file: said as it is.
  }
  // Written to stderr, so a table or listing sent to standard output holds nothing but its own
  // text.
  std::fprintf(stderr,
               "fairwick: %s holds work that was not saved%s; this reads %s without it. Start fairwick to "
               "recover it.\n",
               league::journal_file_name.c_str(), when.c_str(), league_file_name.c_str());
}

// --recover and --discard-unsaved: the journal whole, with the lock held, or why not.
struct Unsaved {
  // The lock is a member so that it lasts as long as the Unsaved its caller holds, through the
  // write and the journal's removal. Members are destroyed in reverse order, so it goes before the
  // store it came from.
  league::DiskStore files{"."};
  league::JournalFile journal{"."};
  league::LeagueLock lock;
  league::JournalContents contents;
};

std::optional<std::string> open_unsaved(Unsaved& u, const char* doing) {
  try {
    // Taken before anything is read or removed. Only a league in use is answered here; a Failure
    // from the later steps passes to the caller's own handler.
    u.lock = u.files.lock(league_file_name);
  } catch (const league::LeagueInUse& e) {
    return std::string(e.what()) + "; close it there before " + doing;
  }
  // Must follow the lock: without it, these files could belong to a save still under way
  // elsewhere.
  u.files.remove_leftovers(league_file_name);
  u.journal.remove_leftovers();
  if (!u.journal.exists())
    return "there is no " + league::journal_file_name + " here: no work was left unsaved";
  const league::FileRead file = u.journal.read();
  // Holds the reason for whichever stage fails: first the read error, then what decode_journal
  // reports, then the incomplete league.
  std::string why = file.error;
  std::optional<league::JournalContents> contents;
  if (file.complete) contents = league::decode_journal(file.bytes, &why);
  league::League lg;
  // A trial parse whose result is thrown away. It proves that the journal's league is complete
  // before recover_unsaved puts those bytes in place of the league file.
  if (contents && !league::parse_league(contents->league, lg).complete) {
    contents.reset();
    why = "its league is not complete";
  }
  if (!contents)
    return league::journal_file_name + " cannot be read whole (" + why + "); it is left as it is";
  // Filled only once every check has passed, so u.contents means something only when nullopt is
  // returned.
  u.contents = std::move(*contents);
  return std::nullopt;
}

int recover_unsaved() {
  Unsaved u;
  try {
    if (const auto why = open_unsaved(u, "recovering")) return refuse(*why);
    // A Failure here goes to the handler below before replace has run, leaving both the league
    // file and the journal in place.
    u.files.require_history();
    u.files.replace(league_file_name, u.contents.league);
    std::string done =
        league_file_name + " holds the work last changed at " + journal_time(u.contents.changed);
    if (!u.files.last_kept().empty())
      done += "; the league it replaced is kept as " + league::history_folder_name(league_file_name) + "/" +
              u.files.last_kept();
    // Only the league's bytes were written above, so week values found in the journal end with it,
    // and the user is told.
    if (holds_week_work(u.contents.week))
      done +=
          "; the week's working values (points, entries, the sheet's pairs), which a league file cannot "
          "hold, "
          "are dropped";
    // Comes after replace: if the write fails, the journal is still there and the recovery can be
    // tried again.
    u.journal.remove();
    return put(stdout, done + ".\n", "standard output");
  } catch (const Failure& e) {
    return refuse(e.what());
  }
}

int discard_unsaved() {
  Unsaved u;
  try {
    if (const auto why = open_unsaved(u, "setting its unsaved work aside")) return refuse(*why);
    // Stores the journal's league among the kept ones and leaves the current league file alone.
    // The name it returns is the one the message offers for --restore.
    const std::string kept = u.files.keep_in_history_as(league_file_name, u.contents.league);
    // Removed only once the copy is in the history, so a failed copy does not cost the work.
    u.journal.remove();
    return put(stdout,
               "The work last changed at " + journal_time(u.contents.changed) + " is kept as " +
                   league::history_folder_name(league_file_name) + "/" + kept + "; fairwick --restore " +
                   kept + " puts it back.\n",
               "standard output");
  } catch (const Failure& e) {
    return refuse(e.what());
  }
}

std::optional<int> number_in(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number within the limits. With 2 to 12, "8" gives 8, "8x" fails
  // because reading stops at the x, "13" is out of range, and an empty text or one too large for
  // an int sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

int explain(const std::string& typed) {
  mention_unsaved();
  // Text with no code page form leaves query empty and ends in the same refusal as a name nobody
  // has, though a league that cannot be loaded is reported first.
  const std::optional<std::string> query = league::code_page_text(typed);
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  const std::optional<std::string> text = query ? league::explain_handicap(lg, *query) : std::nullopt;
  if (!text) return refuse("no player's name begins with " + typed);
  return put(stdout, *text, "standard output");
}

// Whether the two targets are one file: the same name, or two names of it.
bool same_target(const std::string& a, const std::string& b) {
  // "-" is no path, so it matches only another "-" and is never looked up on the disk.
  if (a == "-" || b == "-") return a == b;
  namespace fs = std::filesystem;
  std::error_code ec;
  // weakly_canonical resolves links and dots as far as the path exists, so a file yet to be
  // created can be compared too: league.csv and ./league.csv come out equal. If resolving fails,
  // the names are compared as typed.
  const fs::path first = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return a == b;
  const fs::path second = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return a == b || (!ec && first == second);
}

// Writes `text` to `target`, "-" being the standard output.
int write_table(const std::string& target, const std::string& text) {
  if (target == "-") return put(stdout, text, "standard output");
  std::FILE* out = std::fopen(target.c_str(), "wb");
  if (out == nullptr) return refuse("cannot write " + target + ": " + std::strerror(errno));
  const int status = put(out, text, target);
  // Closing can bring out a late write error, so it is checked too, but reported only when put has
  // not already reported one.
  if (std::fclose(out) != 0 && status == 0)
    return refuse("cannot write " + target + ": " + std::strerror(errno));
  return status;
}

// The players' table to the first file, the teams' to the second: named, beside the first, or
// none when the players go to the standard output, which holds one table.
int export_csv(const std::vector<std::string>& operands) {
  const std::string& players = operands[0];
  // An empty name means that no teams table is written. That happens only when the players go to
  // "-" and no second operand was given.
  const std::string teams = operands.size() > 1 ? operands[1]
                            : players == "-"    ? std::string()
                                                : league::teams_file_beside(players);
  if (same_target(players, teams)) {
    return wrong(players == "-"
                     ? "the players and the teams cannot both go to the standard output"
                     : "the players and the teams are two tables for two files, not " + players + " twice");
  }
  // Both targets are checked before either is opened, so a refusal over the second does not leave
  // the first already written.
  for (const std::string& target : {players, teams}) {
    if (target.empty() || target == "-") continue;
    if (const auto what = league::league_own_file(".", league_file_name, target)) {
      return refuse(target + " " + *what + "; name another file for the export");
    }
  }
  mention_unsaved();
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  // A status other than 0 ends the action here, so the teams are not written after a failed
  // players' table.
  if (const int status = write_table(players, league::players_csv(lg))) return status;
  if (teams.empty()) return 0;
  return write_table(teams, league::teams_csv(lg));
}

int schedule(int teams, std::optional<int> weeks) {
  // The league's name heads the schedule where there is a league.
  std::string heading;
  league::League lg;
  // load returns nothing on success, so this branch runs when there is a league. Without one the
  // schedule is still made, with an empty heading.
  if (!load(lg)) {
    // Cut before the conversion to UTF-8, so the cut cannot fall inside a multi-byte character
    // that the conversion produces.
    heading = lg.settings.league_name.substr(0, 60);
    if (!lg.settings.league_day.empty()) heading += ", " + lg.settings.league_day.substr(0, 16);
    heading = league::utf8_text(heading);
  }
  // Without WEEKS the plan runs for the single round that round_weeks gives for this number of
  // teams.
  const auto plan = league::round_robin(teams, weeks.value_or(league::round_weeks(teams)));
  return put(stdout, league::schedule_text(plan, teams, heading), "standard output");
}

int history() {
  mention_unsaved();
  league::DiskStore files(".");
  std::vector<league::KeptLeague> kept;
  try {
    kept = league::kept_leagues_of(files, league_file_name);
  } catch (const Failure& e) {
    return refuse(e.what());
  }
  // An empty history is an answer and not an error, so the status is 0 if the line can be written.
  if (kept.empty()) {
    return put(stdout,
               "No league has been kept in " + league::history_folder_name(league_file_name) + "/ yet.\n",
               "standard output");
  }
  return put(stdout, league::history_listing(kept), "standard output");
}

int restore(const std::string& which) {
  league::DiskStore files(".");
  // Declared outside the try, so the lock is still held while the result is printed and goes only
  // when the function returns.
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
  // The league file's modification time stands as the time of saving shown with the published
  // league.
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
      // The parse fills saved.league directly, and the entry joins kept only if the file was read
      // whole and parsed complete. The content is tested again because the listing and this read
      // are separate steps with no lock between them.
      league::SavedLeague saved{entry.saved, {}};
      if (file.not_a_file.empty() && file.file.complete &&
          league::parse_league(file.file.bytes, saved.league).complete)
        kept.push_back(std::move(saved));
    }
  } catch (const Failure& e) {
    return refuse(e.what());
  }
  // Both texts are built in memory before the target folder is touched, so a league or history
  // that cannot be read leaves it unchanged.
  const league::PublishedLeague pages = league::publish_league(lg, saved_at, kept);

  std::error_code error;
  std::filesystem::create_directories(target, error);
  // create_directories accepts a folder that already exists; is_directory then confirms what the
  // target is. The message uses the system's reason when there is one.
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

// The functions from here on fit the table's single signature. Reading operands[0] relies on the
// command line having checked the count against the row's least value.
int explain_action(const std::vector<std::string>& operands) { return explain(operands[0]); }

int schedule_action(const std::vector<std::string>& operands) {
  const auto teams = number_in(operands[0], league::schedule_min_teams, league::schedule_max_teams);
  // The limits in this sentence are written out by hand while the check uses the constants, so a
  // change to the constants must be made here as well.
  if (!teams) return wrong("the number of teams for --schedule is 2 to 12, not " + operands[0]);
  std::optional<int> weeks;
  // The row allows at most two operands, so a second one can only be WEEKS; without it, weeks
  // stays empty and schedule picks one round.
  if (operands.size() == 2) {
    weeks = number_in(operands[1], 1, league::schedule_max_weeks);
    if (!weeks) {
      return wrong("the number of weeks for --schedule is 1 to " +
                   std::to_string(league::schedule_max_weeks) + ", not " + operands[1]);
    }
  }
  return schedule(*teams, weeks);
}

int history_action(const std::vector<std::string>& /*operands*/) { return history(); }

int restore_action(const std::vector<std::string>& operands) { return restore(operands[0]); }

int publish_action(const std::vector<std::string>& operands) { return publish(operands[0]); }

int recover_action(const std::vector<std::string>& /*operands*/) { return recover_unsaved(); }

int discard_action(const std::vector<std::string>& /*operands*/) { return discard_unsaved(); }

// One row per action: a command line reaches an action only through this table.
constexpr Action actions[] = {
    {"--explain", 1, 1, "NAME", explain_action},
    {"--export-csv", 1, 2, "FILE [TEAMS-FILE]", export_csv},
    {"--schedule", 1, 2, "N [WEEKS]", schedule_action},
    {"--history", 0, 0, "", history_action},
    {"--restore", 1, 1, "WHICH", restore_action},
    {"--publish", 1, 1, "DIR", publish_action},
    {"--recover", 0, 0, "", recover_action},
    {"--discard-unsaved", 0, 0, "", discard_action},
};

}  // namespace

const Action* find_action(std::string_view option) {
  for (const Action& a : actions) {
    // The match is exact, with no abbreviations. The pointer leads into a table that lasts for the
    // whole run, so callers may keep it and must not free it.
    if (a.option == option) return &a;
  }
  return nullptr;
}

}  // namespace fairwick::app
