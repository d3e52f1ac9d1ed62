// The command-line actions of the real program on the demo league: a handicap explained, the
// league as CSV read back by Python's csv module, a schedule; and the history kept by real
// saves in a terminal, through kill -9, a restore and its undo, and a folder it cannot write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/killed_saves.hpp"
#include "e2e/league_dir.hpp"
#include "e2e/pty_session.hpp"
#include "e2e/run_program.hpp"
#include "league/handicap.hpp"
#include "league/unicode_text.hpp"
#include "storage/history.hpp"
#include "storage/league_file.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;
namespace fs = std::filesystem;

// Read anew at each call, so a test may alter its copy and still compare with the bytes on disk.
std::string demo_file() { return file_contents(fs::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT"); }

// The expected values come from the program's own parser. EXPECT is used because ASSERT cannot
// leave a function that returns a value; an incomplete parse fails the test but still hands back
// what was read.
league::League parsed(const std::string& bytes) {
  league::League lg;
  EXPECT_TRUE(league::parse_league(bytes, lg).complete);
  return lg;
}

// True when the only newline is the last character. Empty text needs its own check: find gives
// npos, and 0 - 1 wraps round to the same number, so the two would compare equal.
bool one_line(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(Actions, ExplainAHandicapByTheSearchsPrefix) {
  LeagueDir dir(demo_file());
  const league::League lg = parsed(demo_file());
  // The first player, one from the middle and the last, each searched by the full name, which is a
  // prefix of itself.
  for (const int p : {1, 17, lg.players()}) {
    const std::string& name = lg.roster.player_name[p];
    const Finished r = run_fairwick({"--explain", name}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind from position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this text. The other tests use the same idiom.
    EXPECT_EQ(r.out.rfind(name + ", player " + std::to_string(p) + " of BIRCHWOOD VALLEY MEN'S LEAGUE\n", 0),
              0U)
        << r.out;
    EXPECT_NE(r.out.find("  Handicap as LEAGDAT stores it       " + lg.roster.handicap[p].text() + "\n"),
              std::string::npos)
        << r.out;
  }
  // Typed in small letters, the first name that begins so.
  const Finished lower = run_fairwick({"--explain", "b"}, dir.path());
  ASSERT_EQ(lower.status, 0);
  EXPECT_EQ(lower.out.rfind("BAKER TOM, player 2 ", 0), 0U) << lower.out;

  // Typed in UTF-8, upper-cased in the code page: "mü" finds MÜLLER.
  std::string muller = demo_file();
  // In code page 437 the byte 9A is Ü. The search is typed as C3 BC, the UTF-8 of ü, and the
  // answer must come out with C3 9C, the UTF-8 of Ü, so text is converted on the way in and on the
  // way out.
  muller.replace(muller.find("BAKER TOM"), 9, "M\x9ALLER TOM");
  LeagueDir other(muller);
  const Finished accented = run_fairwick({"--explain", "m\xC3\xBC"}, other.path());
  ASSERT_EQ(accented.status, 0) << accented.err;
  EXPECT_EQ(accented.out.rfind("M\xC3\x9CLLER TOM, player 2 ", 0), 0U) << accented.out;

  // Three searches without a match: plain letters, the euro sign, which code page 437 lacks, and a
  // byte that is not valid UTF-8. The message must repeat what was typed byte for byte.
  for (const char* nobody : {"ZZZ", "\xE2\x82\xAC", "\xFF"}) {
    const Finished none = run_fairwick({"--explain", nobody}, dir.path());
    EXPECT_EQ(none.status, 1) << nobody;
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, std::string("fairwick: no player's name begins with ") + nobody + "\n");
  }
  EXPECT_EQ(file_contents(dir.league_file()), demo_file()) << "nothing is written";
}

// Runs one bad command line after another and compares the exit status and the whole error text.
// Status 2 stands for arguments that are wrong in themselves, status 1 for a well-formed request
// that cannot be met, such as a name nobody has or a league that is not kept.
TEST(Actions, CommandLineMistakesAndAMissingLeague) {
  LeagueDir dir(demo_file());
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"--explain"}, 2, "fairwick: the option --explain needs NAME: fairwick --explain NAME\n"},
      {{"--explain", "A", "B"},
       2,
       "fairwick: 'B' is one argument too many: fairwick --explain NAME (a name with blanks goes in "
       "quotes)\n"},
      {{"--explain", ""}, 2, "fairwick: the NAME for --explain is empty: fairwick --explain NAME\n"},
      {{"--export-csv"},
       2,
       "fairwick: the option --export-csv needs FILE [TEAMS-FILE]: fairwick --export-csv FILE "
       "[TEAMS-FILE]\n"},
      {{"--export-csv", "a.csv", ""},
       2,
       "fairwick: the TEAMS-FILE for --export-csv is empty: fairwick --export-csv FILE [TEAMS-FILE]\n"},
      {{"--export-csv", "-", "-"},
       2,
       "fairwick: the players and the teams cannot both go to the standard output\n"},
      {{"--export-csv", "a.csv", "./a.csv"},
       2,
       "fairwick: the players and the teams are two tables for two files, not a.csv twice\n"},
      {{"--schedule", "8", "2", "3"},
       2,
       "fairwick: '3' is one argument too many: fairwick --schedule N [WEEKS]\n"},
      {{"--history", "--explain", "A"},
       2,
       "fairwick: --history and --explain are two actions; give one at a time\n"},
      {{"--new-league", "--history"},
       2,
       "fairwick: --new-league and --history are two actions; give one at a time\n"},
      {{"--explain", "--history"},
       2,
       "fairwick: --explain and --history are two actions; give one at a time\n"},
      {{"--explain", "A", "--printer", "p"},
       2,
       "fairwick: --printer cannot follow --explain NAME: nothing goes after an action's arguments\n"},
      {{"--explain", "-h"}, 2, "fairwick: the option --explain needs NAME: fairwick --explain NAME\n"},
      {{"--restore", ""}, 2, "fairwick: the WHICH for --restore is empty: fairwick --restore WHICH\n"},
      // What was typed is echoed with its control characters shown, never sent to the terminal.
      {{"--explain", "\x1b]52;c;SGVsbG8=\x07"},
       1,
       "fairwick: no player's name begins with \\x1B]52;c;SGVsbG8=\\x07\n"},
      {{"--schedule",
        "\x9b"
        "2J"},
       2,
       "fairwick: the number of teams for --schedule is 2 to 12, not \\x9B2J\n"},
      {{"--restore",
        "\xc2\x9b"
        "2J\r"},
       1,
       "fairwick: no kept league is called \\xC2\\x9B2J\\x0D; fairwick --history lists them\n"},
      {{"--schedule", "13"}, 2, "fairwick: the number of teams for --schedule is 2 to 12, not 13\n"},
      {{"--schedule", "8", "0"}, 2, "fairwick: the number of weeks for --schedule is 1 to 520, not 0\n"},
      {{"--schedule", "8x"}, 2, "fairwick: the number of teams for --schedule is 2 to 12, not 8x\n"},
      {{"--history", "x"}, 2, "fairwick: the option --history takes no arguments\n"},
      {{"--restore"}, 2, "fairwick: the option --restore needs WHICH: fairwick --restore WHICH\n"},
      {{"--restore", "2001-01-01-000000"},
       1,
       "fairwick: no kept league is called 2001-01-01-000000; fairwick --history lists them\n"},
      {{"--export-csv", "LEAGDAT"},
       1,
       "fairwick: LEAGDAT is the league file itself; name another file for the export\n"},
  };
  // The cases share one directory, so a single comparison after the loop shows that none of them
  // touched the league.
  for (const auto& c : cases) {
    const Finished r = run_fairwick(c.args, dir.path());
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(file_contents(dir.league_file()), demo_file());
  const Finished unknown = run_fairwick({"--\x1b[2J"}, dir.path());
  EXPECT_EQ(unknown.status, 2);
  // Only the beginning is compared here, but the search for a raw escape character below covers
  // the whole error text.
  EXPECT_EQ(unknown.err.rfind("fairwick: unknown argument '--\\x1B[2J'\n", 0), 0U) << unknown.err;
  EXPECT_EQ(unknown.err.find('\x1b'), std::string::npos);

  // With nullopt the directory has no league file, which must be reported differently from a
  // damaged one.
  LeagueDir empty(std::nullopt);
  const Finished missing = run_fairwick({"--export-csv", "-"}, empty.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "fairwick: there is no LEAGDAT in this directory\n");
  // The first 1000 bytes alone are a league that breaks off. The action must refuse it with one
  // line instead of explaining a handicap from half the data.
  LeagueDir cut(demo_file().substr(0, 1000));
  const Finished damaged = run_fairwick({"--explain", "A"}, cut.path());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_TRUE(one_line(damaged.err)) << damaged.err;
  EXPECT_NE(damaged.err.find("could not be read to its end"), std::string::npos) << damaged.err;
}

// Python's csv module reads the export; its rows come back one field a line, rows apart.
std::vector<std::vector<std::string>> read_with_python(const fs::path& csv) {
  // python3 -c looks for modules in its working directory, so it gets a temporary one. A relative
  // csv path would be looked up there too, so callers pass the path within the league's directory.
  const fairwick::testing::TempDir work;
  // The script escapes backslashes and newlines in a field, writes one field a line and closes
  // each row with a line holding only the byte 1E. With strict=True malformed CSV raises an error,
  // which shows here as a status other than 0.
  const Finished r = run_program(
      {"/usr/bin/env", "python3", "-c",
       "import csv, sys\n"
       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
       "    for row in csv.reader(f, strict=True):\n"
       "        sys.stdout.write(''.join(field.replace('\\\\', '\\\\\\\\').replace('\\n', '\\\\n')"
       " + '\\n' for field in row) + '\\x1e\\n')\n",
       csv.string()},
      work.path);
  EXPECT_EQ(r.status, 0) << r.err;
  // There is always one open row at the back. Each 1E line opens the next, so two rows of CSV
  // leave three entries, the last one empty, and pop_back drops it. Without any output the result
  // is an empty list, which the size checks in the test catch.
  std::vector<std::vector<std::string>> rows(1);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line == "\x1e") {
      rows.emplace_back();
      continue;
    }
    std::string field;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Undoes the escapes from left to right. A backslash followed by the letter n in a field
      // arrives as two backslashes and n: ++i steps over the second backslash, so the n stays a
      // letter and does not become a newline.
      if (line[i] == '\\' && i + 1 < line.size()) {
        field += line[++i] == 'n' ? '\n' : line[i];
      } else {
        field += line[i];
      }
    }
    rows.back().push_back(field);
  }
  rows.pop_back();
  return rows;
}

// Checks the export field by field against the parsed league, with Python as a reader that shares
// no code with the writer.
TEST(Actions, TheLeagueAsCsvReadBackByPython) {
  // The demo league, and one with a comma, quotes and a letter of the code page in its names.
  std::string odd = demo_file();
  const std::size_t first = odd.find("ANDERSON BILL");
  // The quotes around this name belong to the league file and keep the comma inside the field;
  // they are not part of the name, as the check at the end of the test shows. The quotes round TOM
  // below stand inside a name and must survive.
  odd.replace(first, 13, "\"ANDERSON, BILL\"");
  // Searched only now, because the first replacement is three bytes longer than what it replaced
  // and moves the rest of the file.
  const std::size_t second = odd.find("BAKER TOM");
  odd.replace(second, 9, "B\x81KER \"TOM\"");
  for (const std::string& bytes : {demo_file(), odd}) {
    LeagueDir dir(bytes);
    const league::League lg = parsed(bytes);
    const Finished r = run_fairwick({"--export-csv", "league.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    // The standard output takes the players' table alone.
    const Finished to_stdout = run_fairwick({"--export-csv", "-"}, dir.path());
    EXPECT_EQ(to_stdout.out, file_contents(dir.path() / "league.csv"));

    const auto rows = read_with_python(dir.path() / "league.csv");
    ASSERT_EQ(rows.size(), 1U + lg.players());
    // The number, name and team come first, then the scores from index 3 on, the handicap at 23,
    // its whole number at 24 and the points at 25.
    ASSERT_EQ(rows[0].size(), 26U);
    EXPECT_EQ(rows[0][0], "No");
    EXPECT_EQ(rows[0][25], "Points");
    // Row 0 is the heading and players count from 1, so rows[p] is player p.
    for (int p = 1; p <= lg.players(); ++p) {
      const auto& row = rows[p];
      ASSERT_EQ(row.size(), 26U) << p;
      EXPECT_EQ(row[0], std::to_string(p));
      EXPECT_EQ(row[1], league::utf8_text(lg.roster.player_name[p]));
      EXPECT_EQ(row[2], lg.roster.team_no[p]);
      for (int k = 1; k <= league::score_slots; ++k) {
        const std::string& score = lg.roster.score[p][k];
        // A stored score of 0 is exported as an empty field, so a spreadsheet does not take it for
        // a game of 0.
        EXPECT_EQ(row[2 + k], score == "0" ? "" : score) << p << " " << k;
      }
      // Two decimals of the stored handicap, and the whole number the listing shows.
      EXPECT_NEAR(std::stod(row[23]), std::stod(lg.roster.handicap[p].text()), 0.005);
      // The point and two digits make three characters: for 12.50 the size 5 less the position 2
      // is 3.
      EXPECT_EQ(row[23].size() - row[23].find('.'), 3U) << row[23];
      EXPECT_EQ(std::stod(row[24]), league::printed_handicap(lg, p));
      EXPECT_EQ(row[25], lg.roster.total_points[p]);
    }
    // Without a TEAMS-FILE the second table takes its name from the first: league.csv leads to
    // league-teams.csv.
    const auto teams = read_with_python(dir.path() / "league-teams.csv");
    ASSERT_EQ(teams.size(), 1U + 8U);
    EXPECT_EQ(teams[0], (std::vector<std::string>{"Team", "Team points"}));
    for (int t = 1; t <= 8; ++t) {
      EXPECT_EQ(teams[t], (std::vector<std::string>{std::to_string(t), lg.teams.team_points[t].text()}));
    }
    // Named, the teams' table goes where it is told, also to the standard output.
    const Finished named = run_fairwick({"--export-csv", "players.csv", "-"}, dir.path());
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, file_contents(dir.path() / "league-teams.csv"));
    EXPECT_EQ(file_contents(dir.path() / "players.csv"), file_contents(dir.path() / "league.csv"));
  }
  LeagueDir dir(odd);
  // The export has to run before Python opens the file, hence the lambda that does both steps in
  // order. The names are then compared with literals, so this check does not lean on the program's
  // own parser and conversion as the loop above does.
  const auto rows = read_with_python([&] {
    run_fairwick({"--export-csv", "odd.csv"}, dir.path());
    return dir.path() / "odd.csv";
  }());
  EXPECT_EQ(rows[1][1], "ANDERSON, BILL");
  EXPECT_EQ(rows[2][1], "B\xC3\xBCKER \"TOM\"");
}

// Every file of the league's own is refused, under any name that leads to it; other files beside
// the league are written.
TEST(Actions, TheExportNeverWritesOverAFileOfTheLeague) {
  LeagueDir dir(demo_file());
  const fs::path& d = dir.path();
  fs::create_directory(d / "LEAGDAT.history");
  const std::string kept = "LEAGDAT.history/LEAGDAT.2027-01-02-080635";
  std::ofstream(d / kept, std::ios::binary) << demo_file();
  // Each file holds its own name, so overwriting one of them would show in its contents.
  for (const char* name : {"LEAGDAT.BAK", "LEAGDAT.BAK.2", "LEAGDAT.unsaved", "LEAGDAT.fairwick-lock"}) {
    std::ofstream(d / name, std::ios::binary) << name;
  }
  fs::create_directory(d / "elsewhere");
  // Three indirect ways to a league file. The hard link has an unrelated name and can be
  // recognised only as the same file; the symlink resolves from its own folder to LEAGDAT; the
  // dangling one leads to a backup that does not exist yet and that a write through it would
  // create.
  fs::create_hard_link(d / kept, d / "elsewhere" / "week1");
  fs::create_symlink("../LEAGDAT", d / "elsewhere" / "link");
  fs::create_symlink("LEAGDAT.BAK.3", d / "dangling");
  const struct {
    std::vector<std::string> args;
    std::string what;
  } cases[] = {
      {{"LEAGDAT"}, "LEAGDAT is the league file itself"},
      {{"./elsewhere/../LEAGDAT"}, "./elsewhere/../LEAGDAT is the league file itself"},
      {{"elsewhere/link"}, "elsewhere/link is the league file itself"},
      {{kept}, kept + " is in LEAGDAT.history/, where the saves keep the leagues they replace"},
      {{"LEAGDAT.history/new.csv"},
       "LEAGDAT.history/new.csv is in LEAGDAT.history/, where the saves keep the leagues they replace"},
      {{"elsewhere/week1"}, "elsewhere/week1 is the same file as " + kept},
      {{"LEAGDAT.BAK"}, "LEAGDAT.BAK is where the league is backed up"},
      {{"dangling"}, "dangling is where the league is backed up"},
      {{"LEAGDAT.unsaved"}, "LEAGDAT.unsaved is the journal of the league's unsaved changes"},
      {{"LEAGDAT.fairwick-lock"},
       "LEAGDAT.fairwick-lock is one of the files FAIRWICK keeps beside the league"},
      {{"LEAGDAT.fairwick-new-Ab12Cd"},
       "LEAGDAT.fairwick-new-Ab12Cd is one of the files FAIRWICK keeps beside the league"},
      {{"out.csv", "LEAGDAT.BAK.2"}, "LEAGDAT.BAK.2 is where the league is backed up"},
  };
  // A snapshot of the directory: each path with the contents of regular files. It is sorted
  // because directory iteration has no fixed order. A file added, removed or changed makes two
  // snapshots differ.
  const auto before = [&] {
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(d)) {
      all.push_back(e.path().string() + "=" + (e.is_regular_file() ? file_contents(e.path()) : ""));
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> files = before();
  // In the last case out.csv is a fine name and only the teams' file is refused, so both names
  // have to be checked before either table is written; otherwise out.csv would appear in the
  // snapshot.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--export-csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Finished r = run_fairwick(args, d);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.err, "fairwick: " + c.what + "; name another file for the export\n");
    EXPECT_EQ(before(), files) << "nothing is written";
  }
  // A name that only begins like the league's is a file like any other.
  const Finished beside = run_fairwick({"--export-csv", "LEAGDAT.csv"}, d);
  EXPECT_EQ(beside.status, 0) << beside.err;
  // The teams' name made from LEAGDAT.csv also begins like the league's, and it is accepted as
  // well.
  EXPECT_TRUE(fs::exists(d / "LEAGDAT-teams.csv"));
}

// With seven teams one has to sit out each week, so ten weeks must show ten byes. A full round
// takes seven weeks, so the ten also run into a second round.
TEST(Actions, ARoundRobinScheduleUnderTheLeaguesName) {
  LeagueDir dir(demo_file());
  const Finished r = run_fairwick({"--schedule", "7", "10"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80U) << line;
    all.push_back(line);
  }
  ASSERT_GE(all.size(), 3U);
  EXPECT_EQ(all[0], "BIRCHWOOD VALLEY MEN'S LEAGUE, WEDNESDAY");
  EXPECT_EQ(all[1], "ROUND-ROBIN SCHEDULE FOR 7 TEAMS, 10 WEEKS (HOME TEAM FIRST)");
  int weeks = 0;
  int byes = 0;
  for (const std::string& line : all) {
    if (line.rfind("WEEK ", 0) == 0) {
      // The count goes up inside the expected text, so the weeks must be numbered from 1 without a
      // gap or a repeat.
      EXPECT_EQ(line, "WEEK " + std::to_string(++weeks));
    }
    byes += line.find("HAS A BYE") != std::string::npos;
  }
  EXPECT_EQ(weeks, 10);
  EXPECT_EQ(byes, 10);

  // Without a league it is the schedule alone.
  LeagueDir none(std::nullopt);
  // WEEKS is left out here: two teams meet in a single week, and that one week is what is printed.
  const Finished bare = run_fairwick({"--schedule", "2"}, none.path());
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(
      bare.out,
      "ROUND-ROBIN SCHEDULE FOR 2 TEAMS, 1 WEEK (HOME TEAM FIRST)\n\nWEEK 1\n   TEAM  1  VS  TEAM  2\n");
}

std::vector<std::string> program_args() { return {FAIRWICK_BINARY, "--printer", "printer.txt"}; }

// One run of the program in a terminal that saves the league and ends.
void save_in_terminal(const LeagueDir& dir, std::string* said = nullptr) {
  // Keys are sent only after the screen shows the text that is waited for, so none arrives before
  // the program is ready. A failed ASSERT returns from this function alone and the calling test
  // goes on, with `said` left as it was.
  PtySession s(program_args(), dir.path().string());
  ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
  s.send("9x");
  ASSERT_TRUE(s.wait_for_text(16, 30, " ENTER YOUR CHOICE ")) << s.dump();
  s.send("S");
  ASSERT_TRUE(s.wait_for_text(10, 24, "CURRENT DATA HAS BEEN SAVED")) << s.dump();
  // The prompt is awaited a second time, because the message about the save comes before the
  // program takes the next choice.
  ASSERT_TRUE(s.wait_for_text(16, 30, " ENTER YOUR CHOICE ")) << s.dump();
  s.send("X");
  EXPECT_EQ(s.wait_exit(), 0);
  // Copied after the exit, so that what the program writes as it ends can be found in it too.
  if (said != nullptr) *said = s.transcript();
}

// The demo league with another title of any length. Nothing else differs, so comparing a file's
// bytes tells which of a test's leagues it holds.
std::string league_named(const std::string& name) {
  std::string bytes = demo_file();
  bytes.replace(bytes.find("BIRCHWOOD VALLEY MEN'S LEAGUE"), 29, name);
  return bytes;
}

// The local time 2027-01-02 08:06:35 plus `seconds`.
std::time_t morning(long seconds = 0) {
  return fairwick::testing::local_time(2027, 1, 2, 8, 6, 35) + seconds;
}

// As if the league file had been written at `when`.
void written_at(const fs::path& file, std::time_t when) {
  // A save names the league it keeps after the time at which that file was written. Setting this
  // time before a save therefore fixes the stamp in the history; writing the file again afterwards
  // would lose it.
  ASSERT_TRUE(fairwick::testing::set_write_time(file, when)) << file;
}

// Uses the program's own listing and order, newest first: index 0 is the league kept last.
std::vector<std::string> kept_names(const LeagueDir& dir) {
  std::vector<std::string> names;
  const auto in_folder = league::DiskStore(dir.path().string()).history_names("LEAGDAT");
  for (const auto& e : league::newest_first("LEAGDAT", in_folder)) names.push_back(e.file_name);
  return names;
}

// Follows a league through its whole history: three saves, the listing, a restore refused while
// the league is open, a restore, and a second restore that undoes the first. The number of kept
// leagues goes from 3 to 4 to 5.
TEST(Actions, ThreeSavesAreKeptAndARestoreIsUndone) {
  LeagueDir dir(std::nullopt);
  const std::string leagues[] = {league_named("FIRST LEAGUE"), league_named("SECOND LEAGUE"),
                                 league_named("THIRD LEAGUE")};
  for (int i = 0; i < 3; ++i) {
    dir.write(leagues[i]);
    // Must come after the write, which sets the time to now, and before the save, which reads it.
    // The stamps become 08:06:35, 09:06:35 and 10:06:35.
    written_at(dir.league_file(), morning(3600L * i));  // written an hour apart
    save_in_terminal(dir);
  }
  std::vector<std::string> kept = kept_names(dir);
  ASSERT_EQ(kept.size(), 3U);
  for (int i = 0; i < 3; ++i) {
    // The two lists run in opposite directions: leagues[0], the first saved, is the oldest and so
    // stands at kept[2].
    EXPECT_EQ(file_contents(dir.path() / "LEAGDAT.history" / kept[2 - i]), leagues[i]) << "newest first";
  }

  const Finished listed = run_fairwick({"--history"}, dir.path());
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::istringstream lines(listed.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3U) << listed.out;
  const char* names[] = {"THIRD LEAGUE", "SECOND LEAGUE", "FIRST LEAGUE"};
  league::DiskStore store(dir.path().string());
  const auto listed_leagues = league::kept_leagues_of(store, "LEAGDAT");
  ASSERT_EQ(listed_leagues.size(), 3U);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].rfind(kept[i] + " ", 0), 0U) << rows[i];
    EXPECT_NE(rows[i].find(listed_leagues[i].saved + "  36 players "), std::string::npos) << rows[i];
    // The title must end the row, so as many characters as it has are cut from the row's end and
    // compared.
    EXPECT_EQ(rows[i].substr(rows[i].size() - std::string(names[i]).size()), names[i]);
  }

  // While a FAIRWICK has the league open, it is not restored; the reading actions still work.
  {
    // This session holds the league open for the whole block. The message of the refused restore
    // must name its process number.
    PtySession open(program_args(), dir.path().string());
    ASSERT_TRUE(open.wait_for_text(4, 27, " FAIRWICK ")) << open.dump();
    const Finished refused = run_fairwick({"--restore", kept[2]}, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(one_line(refused.err)) << refused.err;
    EXPECT_NE(
        refused.err.find("LEAGDAT is already open in FAIRWICK (process " + std::to_string(open.pid()) + ")"),
        std::string::npos)
        << refused.err;
    EXPECT_EQ(run_fairwick({"--history"}, dir.path()).out, listed.out);
    EXPECT_EQ(run_fairwick({"--explain", "BAKER"}, dir.path()).status, 0);
    EXPECT_EQ(run_fairwick({"--export-csv", "-"}, dir.path()).status, 0);
    // The program has to be gone before the restore below, which would otherwise be refused like
    // the one above.
    open.send("9xX");
    EXPECT_EQ(open.wait_exit(), 0);
  }
  // Neither the refused restore nor the session that ended without a save has changed the league.
  EXPECT_EQ(dir.league(), leagues[2]);

  // The first league back by its time stamp; the one it replaced is kept and put back in turn.
  const std::string stamp = league::history_entry("LEAGDAT", kept[2])->stamp;
  // Named by the time stamp alone here, and by the full file name when it is undone below;
  // --restore takes both.
  const Finished restored = run_fairwick({"--restore", stamp}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(dir.league(), leagues[0]);
  kept = kept_names(dir);
  // The replaced league is kept even though the same bytes are in the history already from the
  // third save, so the count grows and kept[0] is the way back.
  ASSERT_EQ(kept.size(), 4U);
  EXPECT_EQ(file_contents(dir.path() / "LEAGDAT.history" / kept[0]), leagues[2]);
  EXPECT_NE(restored.out.find("the league it replaced is kept as LEAGDAT.history/" + kept[0]),
            std::string::npos)
      << restored.out;
  const Finished undone = run_fairwick({"--restore", kept[0]}, dir.path());
  ASSERT_EQ(undone.status, 0) << undone.err;
  EXPECT_EQ(dir.league(), leagues[2]);
  EXPECT_EQ(kept_names(dir).size(), 5U);
}

// Saves follow one another as fast as keys come; a kill -9 at a random moment leaves LEAGDAT the
// old league or the new one, and every kept file a complete league.
TEST(Actions, KillNineDuringSavesLeavesTheHistoryWhole) {
  // The two leagues that the saves switch between. Either one complete is a good outcome; any
  // other bytes mean that a half-written file became visible.
  const std::string old_file = league_a_save_changes();
  const std::string new_file = fairwick::testing::small_league_file;
  SaveKiller killer;
  // One directory serves all the runs. LEAGDAT is put back at the start of each, but the history
  // is left alone, so it grows from run to run and can reach its limit.
  LeagueDir dir(old_file);
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    dir.write(old_file);
    ASSERT_TRUE(killer.kill_during_saves(dir, 10));
    const std::string now = dir.league();
    // ASSERT, so the damaged file is reported at once and the next run does not write over it.
    ASSERT_TRUE(now == old_file || now == new_file) << "LEAGDAT is damaged:\n" << now;
    for (const std::string& name : kept_names(dir)) {
      const std::string kept = file_contents(dir.path() / "LEAGDAT.history" / name);
      EXPECT_TRUE(kept == old_file || kept == new_file) << name << " is no league of these saves:\n" << kept;
    }
  }
  // A save cut short after keeping the old league, before the oldest went, leaves one more;
  // the next save keeps the newest 52 again.
  EXPECT_LE(kept_names(dir).size(), static_cast<std::size_t>(league::kept_leagues) + 1);
  // This save also has to get through whatever the last kill left behind in the directory, and
  // save_in_terminal expects it to end with status 0.
  save_in_terminal(dir);
  EXPECT_LE(kept_names(dir).size(), static_cast<std::size_t>(league::kept_leagues));
}

// The league saved at 08:06:35 is the one `--restore 2027-01-02-080635` puts back, though a
// later save replaced it; `--history` shows when each was saved and what tells them apart.
TEST(Actions, AKeptLeagueIsNamedByWhenItWasSaved) {
  LeagueDir dir(league_named("WEEK ONE"));
  // The save that follows keeps this file as it stood, so it goes into the history under 080635
  // and not under the time of the save.
  written_at(dir.league_file(), morning());
  save_in_terminal(dir);
  // This file carries the time of the test run, which may well lie before 2027. The listing must
  // still put it first, so the order cannot rest on the stamps alone.
  dir.write(league_named("WEEK TWO"));
  save_in_terminal(dir);
  ASSERT_EQ(kept_names(dir).size(), 2U);

  const Finished listed = run_fairwick({"--history"}, dir.path());
  ASSERT_EQ(listed.status, 0) << listed.err;
  const std::string first = "LEAGDAT.0001.2027-01-02-080635  2027-01-02 08:06:35  36 players   ";
  // The newline in front requires the entry to begin a line that is not the first: the later save
  // is listed above it.
  EXPECT_NE(listed.out.find("\n" + first), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(" scores  "), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(" team points  "), std::string::npos) << listed.out;
  // The eight letters of WEEK ONE and the newline are nine characters, so the oldest league closes
  // the listing.
  EXPECT_EQ(listed.out.substr(listed.out.size() - 9), "WEEK ONE\n") << listed.out;

  const Finished restored = run_fairwick({"--restore", "2027-01-02-080635"}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(dir.league(), league_named("WEEK ONE"));
  const std::vector<std::string> kept = kept_names(dir);
  // The two from the saves, and WEEK TWO once more, kept by the restore that replaced it.
  ASSERT_EQ(kept.size(), 3U);
  EXPECT_EQ(restored.out,
            "LEAGDAT is the league saved at 2027-01-02 08:06:35 again; the league it replaced is "
            "kept as LEAGDAT.history/" +
                kept[0] + ".\n");
  EXPECT_EQ(file_contents(dir.path() / "LEAGDAT.history" / kept[0]), league_named("WEEK TWO"));
}

// A history folder that --history and --restore cannot read is said so, with status 1.
TEST(Actions, AHistoryThatCannotBeReadIsSaidSo) {
  // Root is not held back by permission bits, so the second way of making the folder unreadable
  // would not work for it.
  const bool as_root = ::geteuid() == 0;
  for (const char* how : {"a file in its place", "no permission to read it"}) {
    SCOPED_TRACE(how);
    if (as_root && std::string_view(how) == "no permission to read it")
      continue;  // root reads it all the same
    LeagueDir dir(demo_file());
    const fs::path folder = dir.path() / "LEAGDAT.history";
    std::string why = "Permission denied";
    if (std::string_view(how) == "a file in its place") {
      // Listing a regular file as a directory fails with the system's "Not a directory", which the
      // message must pass on.
      std::ofstream(folder) << "not a folder";
      why = "Not a directory";
    } else {
      fs::create_directory(folder);
      // Write and execute without read: the folder can be entered, but its names cannot be listed.
      fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    }
    // Both actions have to find the reason in the folder itself. An unreadable history must not
    // pass for an empty one, which would give no error for --history and "no kept league" for
    // --restore.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--history"},
          std::vector<std::string>{"--restore", "2027-01-02-080635"}}) {
      const Finished r = run_fairwick(args, dir.path());
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "fairwick: cannot read LEAGDAT.history/: " + why + "\n");
    }
    EXPECT_EQ(dir.league(), demo_file());
    // The permissions come back before the directory is removed at the end of the round, since
    // removing a folder with its contents needs to list it.
    fs::permissions(folder, fs::perms::owner_all);
  }
}

// The start removes a copy into the history that a kill cut short, and nothing else there.
TEST(Actions, TheStartSweepsTheHistoryOfACopyCutShort) {
  LeagueDir dir(demo_file());
  const fs::path folder = dir.path() / "LEAGDAT.history";
  fs::create_directory(folder);
  // The name of a kept league with the ending of a temporary file, holding only the first 99 bytes
  // of a league: what an interrupted copy looks like.
  std::ofstream(folder / "LEAGDAT.0001.2027-01-02-080635.fairwick-new-XXXXXX") << demo_file().substr(0, 99);
  // The same ending on a name that is not a kept league's. It belongs to the user and must
  // survive, so the ending alone may not decide what is removed.
  std::ofstream(folder / "notes.fairwick-new-XXXXXX") << "mine";
  PtySession s(program_args(), dir.path().string());
  ASSERT_TRUE(s.wait_for_text(4, 27, " FAIRWICK ")) << s.dump();
  // No save is asked for, so whatever has gone from the folder was removed without one.
  s.send("9xX");
  EXPECT_EQ(s.wait_exit(), 0);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename().string());
  // The whole folder is compared, so a leftover too many and a file too few both fail.
  EXPECT_EQ(left, std::set<std::string>{"notes.fairwick-new-XXXXXX"});
}

TEST(Actions, ASaveGoesThroughWhenTheHistoryFolderCannotBeWritten) {
  // A file in the folder's place stops root too, who writes where the mode bits forbid it.
  LeagueDir dir(league_named("FIRST LEAGUE"));
  std::ofstream(dir.path() / "LEAGDAT.history") << "not a folder";
  std::string said;
  // save_in_terminal also expects the message that the data has been saved and exit status 0, so
  // failing to keep the old league must not make the save itself fail.
  save_in_terminal(dir, &said);
  EXPECT_EQ(dir.league(), league_named("FIRST LEAGUE"));
  // The warning is looked for in the transcript, because a program in a terminal has its screen
  // output and its errors arrive in one stream.
  EXPECT_NE(said.find("fairwick: the league was saved, but cannot keep the old LEAGDAT in LEAGDAT.history/: "
                      "Not a directory"),
            std::string::npos)
      << said;
  // The file that stands in the folder's place is neither replaced nor removed to make room for
  // the history.
  EXPECT_EQ(file_contents(dir.path() / "LEAGDAT.history"), "not a folder");
}

}  // namespace
}  // namespace fairwick::e2e
