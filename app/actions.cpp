/*
 * Runs the command-line options that finish without a screen and turns each outcome into an exit
 * status. run_action checks the number of operands and hands over to one function per option. That
 * function reads the league through load, or takes the lock, directly or through open_unsaved,
 * before it writes. Results go out through put, so a failed write changes the status, while
 * refusals go to stderr through refuse (1) or wrong (2). Explaining, exporting and listing the
 * history first call mention_unsaved, which also writes to stderr and so leaves a piped result
 * unmixed.
 */
#include "app/actions.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/journal.hpp"
#include "league/csv_export.hpp"
#include "league/explain.hpp"
#include "league/files.hpp"
#include "league/history.hpp"
#include "league/journal.hpp"
#include "league/league_file.hpp"
#include "league/schedule.hpp"
#include "league/unicode_text.hpp"

namespace fairwick::app {

namespace {

using league::league_file_name;

// Returns the status as well as printing, so that a caller can end with "return refuse(...)".
int refuse(const std::string& why) {
  std::fprintf(stderr, "fairwick: %s\n", why.c_str());
  return 1;
}

// Status 2 means that the command line itself was wrong; run_action returns it before an action
// has begun.
int wrong(const std::string& why) {
  std::fprintf(stderr, "fairwick: %s\n", why.c_str());
  return 2;
}

// The flush is part of the check: buffered text may meet a full disk only when it is flushed, and
// without it 0 could be returned for output that was lost.
int put(std::FILE* out, const std::string& text, const std::string& where) {
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    return refuse("cannot write to " + where + ": " + std::strerror(errno));
  }
  return 0;
}

// The league as the program loads it. Only a complete league is used: a part of one would
// give wrong answers without a word.
std::optional<std::string> load(league::League& lg) {
  // The result is the reason for a failure, so an empty optional means success and lg is ready.
  // After a refusal lg may hold part of a league and must not be used.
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

// The text starts as the fallback, which stands when localtime_r cannot convert the time. A
// formatted time such as 2026-03-04 19:05:12 takes 19 characters and fits the buffer.
std::string journal_time(std::time_t when) {
  std::tm local{};
  char text[32] = "an unknown time";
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
    // The time is added only when the journal was read to its end and decodes; otherwise the note
    // goes out without it.
    if (const auto contents = league::decode_journal(file.bytes); contents && file.complete)
      when = " (last changed " + journal_time(contents->changed) + ")";
  } catch (const Failure&) {
    // Not a regular file: said as it is.
  }
  std::fprintf(stderr,
               "fairwick: %s holds work that was not saved%s; this reads %s without it. Start fairwick to "
               "recover it.\n",
               league::journal_file_name.c_str(), when.c_str(), league_file_name.c_str());
}

// --recover and --discard-unsaved: the journal whole, with the lock held, or why not.
struct Unsaved {
  league::DiskStore files{"."};
  league::JournalFile journal{"."};
  // As a member the lock lives as long as the caller's Unsaved, so it spans the check, the write
  // and the journal's removal. Members are destroyed in reverse order, so it goes before the store
  // it came from.
  league::LeagueLock lock;
  league::JournalContents contents;
};

// Returns why the journal cannot be used, or nothing once u.contents is filled. `doing` completes
// the sentence about a league in use. Failures other than that one pass through to the caller's
// handler.
std::optional<std::string> open_unsaved(Unsaved& u, const char* doing) {
  try {
    u.lock = u.files.lock(league_file_name);
  } catch (const league::LeagueInUse& e) {
    return std::string(e.what()) + "; close it there before " + doing;
  }
  u.files.remove_leftovers(league_file_name);
  u.journal.remove_leftovers();
  if (!u.journal.exists())
    return "there is no " + league::journal_file_name + " here: no work was left unsaved";
  const league::FileRead file = u.journal.read();
  // The reason starts as the read error; decoding, or the check of the league inside, replaces it
  // when the read itself was complete.
  std::string why = file.error;
  std::optional<league::JournalContents> contents;
  if (file.complete) contents = league::decode_journal(file.bytes, &why);
  // A scratch league, parsed only to prove that the bytes hold a complete one. The callers write
  // the bytes from the journal, not this parsed copy.
  league::League lg;
  if (contents && !league::parse_league(contents->league, lg).complete) {
    contents.reset();
    why = "its league is not complete";
  }
  if (!contents)
    return league::journal_file_name + " cannot be read whole (" + why + "); it is left as it is";
  u.contents = std::move(*contents);
  return std::nullopt;
}

int recover_unsaved() {
  Unsaved u;
  try {
    if (const auto why = open_unsaved(u, "recovering")) return refuse(*why);
    // Comes before the replacement, so that a failure thrown here leaves LEAGDAT untouched.
    u.files.require_history();
    u.files.replace(league_file_name, u.contents.league);
    std::string done =
        league_file_name + " holds the work last changed at " + journal_time(u.contents.changed);
    if (!u.files.last_kept().empty())
      done += "; the league it replaced is kept as " + league::history_folder_name(league_file_name) + "/" +
              u.files.last_kept();
    if (holds_week_work(u.contents.week))
      done +=
          "; the week's working values (points, entries, the sheet's pairs), which a league file cannot "
          "hold, "
          "are dropped";
    // The journal goes last: a failure thrown by an earlier step leaves it in place for another
    // try.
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
    // The copy in the history must exist before the journal is removed, or the work would be held
    // nowhere.
    const std::string kept = u.files.keep_in_history_as(league_file_name, u.contents.league);
    u.journal.remove();
    return put(stdout,
               "The work last changed at " + journal_time(u.contents.changed) + " is kept as " +
                   league::history_folder_name(league_file_name) + "/" + kept + "; fairwick --restore " +
                   kept.substr(league_file_name.size() + 1) + " puts it back.\n",
               "standard output");
  } catch (const Failure& e) {
    return refuse(e.what());
  }
}

// The whole text must be one number within the limits. With 2 to 12, "8" gives 8, "8x" fails
// because parsing stops before the end, and "13" fails the range. A number too large for int is
// caught through ec.
std::optional<int> number_in(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

int explain(const std::string& typed) {
  mention_unsaved();
  // A name that cannot be converted gives no query, which is then answered like a name that
  // matches nobody.
  const std::optional<std::string> query = league::code_page_text(typed);
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  const std::optional<std::string> text = query ? league::explain_handicap(lg, *query) : std::nullopt;
  if (!text) return refuse("no player's name begins with " + typed);
  return put(stdout, *text, "standard output");
}

int export_csv(const std::string& target) {
  mention_unsaved();
  league::League lg;
  if (const auto why = load(lg)) return refuse(*why);
  // The text is built before the target is opened, so a league that cannot be loaded does not cost
  // the user an existing export.
  const std::string csv = league::league_csv(lg);
  if (target == "-") return put(stdout, csv, "standard output");
  struct stat league_info {};
  struct stat target_info {};
  // Device and inode are compared, not names, so ./LEAGDAT or a link to it is recognised too. This
  // must precede fopen, whose "wb" empties the file at once. A target that does not exist yet
  // fails its stat and is let through.
  if (::stat(league_file_name.c_str(), &league_info) == 0 && ::stat(target.c_str(), &target_info) == 0 &&
      league_info.st_dev == target_info.st_dev && league_info.st_ino == target_info.st_ino) {
    return refuse(target + " is the league file itself; name another file for the export");
  }
  std::FILE* out = std::fopen(target.c_str(), "wb");
  if (out == nullptr) return refuse("cannot write " + target + ": " + std::strerror(errno));
  const int status = put(out, csv, target);
  // fclose stands first so that the file is closed even after a failed put; its own error is
  // reported only when put has not already reported one.
  if (std::fclose(out) != 0 && status == 0)
    return refuse("cannot write " + target + ": " + std::strerror(errno));
  return status;
}

int schedule(int teams, std::optional<int> weeks) {
  // The league's name heads the schedule where there is a league.
  std::string heading;
  league::League lg;
  // A league that cannot be loaded is no error here: the heading stays empty and the schedule is
  // still printed.
  if (!load(lg)) {
    // The cuts come before the conversion to UTF-8, so they cannot split a multi-byte character.
    // With the comma and blank the heading has at most 60 + 2 + 16 = 78 bytes before it is
    // converted.
    heading = lg.settings.league_name.substr(0, 60);
    if (!lg.settings.league_day.empty()) heading += ", " + lg.settings.league_day.substr(0, 16);
    heading = league::utf8_text(heading);
  }
  const auto plan = league::round_robin(teams, weeks.value_or(league::round_weeks(teams)));
  return put(stdout, league::schedule_text(plan, teams, heading), "standard output");
}

int history() {
  mention_unsaved();
  league::DiskStore files(".");
  const std::string listing =
      league::history_listing(files, league_file_name, files.history_names(league_file_name));
  if (listing.empty()) {
    return put(stdout,
               "No league has been kept in " + league::history_folder_name(league_file_name) + "/ yet.\n",
               "standard output");
  }
  return put(stdout, listing, "standard output");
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

}  // namespace

// Keep this list in step with run_action, which relies on it to keep unknown options out.
bool is_action(std::string_view arg) {
  return arg == "--explain" || arg == "--export-csv" || arg == "--schedule" || arg == "--history" ||
         arg == "--restore" || arg == "--recover" || arg == "--discard-unsaved";
}

int run_action(int argc, char** argv, int at) {
  const std::string action = argv[at];
  // With "fairwick --schedule 8 14" and at = 1 the operands are "8" and "14".
  const std::vector<std::string> operands(argv + at + 1, argv + argc);
  // Gives the exit status to return when the operand count is outside low to high, or nothing when
  // it fits.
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
      // A WEEKS operand that is present but unusable is refused; it does not fall back to a single
      // round.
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
  if (action == "--recover" || action == "--discard-unsaved") {
    if (const auto bad = needs(0, 0, "")) return *bad;
    return action == "--recover" ? recover_unsaved() : discard_unsaved();
  }
  // Whatever matched no branch above is taken as --restore, so the caller must have checked the
  // option with is_action.
  if (const auto bad = needs(1, 1, "WHICH")) return *bad;
  return restore(operands[0]);
}

}  // namespace fairwick::app
