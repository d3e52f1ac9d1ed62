// The journal of unsaved work: its format read back whole or refused, the work kept at each
// key wait, offered back at start, removed by a save, set aside by a discard, and a disk that
// will not take it.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "shell/journal.hpp"
#include "shell/wiring.hpp"
#include "storage/history.hpp"
#include "storage/journal.hpp"
#include "storage/league_file.hpp"
#include "support/disk_app.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"
#include "support/memory_port.hpp"
#include "support/scripted_keys.hpp"
#include "text/cp437.hpp"

namespace fairwick::app {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::file_contents;
using fairwick::testing::names_in;
using fairwick::testing::ScriptEnded;
using fairwick::testing::small_league_file;
using Call = FailingCalls::Call;
namespace fs = std::filesystem;

// Follows unsaved work from memory into the journal beside the league file and back. The format
// tests encode and decode a whole journal, the week-value tests cover the text that carries what
// the league file lacks or would alter, and the others run a JournalKeeper on a real folder. There
// start comes first, because it offers back what an earlier run left; after it, each key wait
// compares the work with what is already kept and writes only a change. A save makes the saved
// league the new starting point, and a discard moves the unsaved league into the history.
constexpr std::time_t some_time = 1767350000;

league::JournalContents sample_contents() {
  league::JournalContents c;
  c.changed = some_time;
  // The time and the hash both need more digits than a double can hold, so a conversion that
  // rounded them would show in the round trip.
  c.origin = league::FileIdentity{123, 1767340000123456789, 0x0123456789abcdefULL};
  c.league = small_league_file;
  // Not a real week section: the journal format carries this text as it is, line breaks included,
  // and leaves its meaning to read_week_values.
  c.week = "line one\nline two\n";
  return c;
}

TEST(JournalFormat, RoundTripWithAndWithoutAnOrigin) {
  for (const bool origin : {true, false}) {
    league::JournalContents c = sample_contents();
    // Work can be kept without a league file to start from, and the missing origin must come back
    // as missing, not as an identity full of zeros.
    if (!origin) c.origin.reset();
    const auto back = league::decode_journal(league::encode_journal(c));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->changed, c.changed);
    EXPECT_EQ(back->origin.has_value(), origin);
    if (origin) {
      EXPECT_EQ(back->origin->size, c.origin->size);
      EXPECT_EQ(back->origin->mtime_ns, c.origin->mtime_ns);
      EXPECT_EQ(back->origin->hash, c.origin->hash);
    }
    EXPECT_EQ(back->league, c.league);
    EXPECT_EQ(back->week, c.week);
  }
}

// Whatever the disk kept of a journal, only the whole of it is read.
TEST(JournalFormat, EveryPartOfAJournalAndEveryChangedByteIsRefused) {
  const std::string whole = league::encode_journal(sample_contents());
  // Runs from nothing at all up to one byte short of the whole, so even the loss of the last byte
  // has to be noticed.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(league::decode_journal(whole.substr(0, size))) << "cut at " << size;
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::string changed = whole;
    // Flipping this bit always changes the byte, and for a letter it changes only the case: 'a'
    // becomes 'A'. A reader that took hexadecimal digits in either case would let such a change
    // through.
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    EXPECT_FALSE(league::decode_journal(changed)) << "byte " << at;
  }
  std::string why;
  // Text after a complete journal is refused as well, and the caller is given a reason it can
  // show.
  EXPECT_FALSE(league::decode_journal(whole + "more\n", &why));
  EXPECT_FALSE(why.empty());
}

TEST(WeekValues, RoundTripOfEveryTable) {
  league::League lg;
  league::SheetWork sheet;
  lg.roster.week_points[1] = 2.5F;
  // 100 is the last player in the table. The entries at 100 here, and at [12][10] in the line-ups
  // below, make sure that the ends of the tables are written and read too.
  lg.roster.week_points[100] = 0.1F;  // a value with no short exact decimal form
  lg.weekly.sub_player[1] = 7;
  lg.weekly.sub_for[1] = 3;
  lg.weekly.did_not_play[2] = 4;
  lg.weekly.no_sub_available[10] = 100;
  lg.weekly.low_gross[1] = 5;
  lg.weekly.low_net[3] = 6;
  sheet.sheet_pass = league::SheetPass::next_week_more_pairs;
  sheet.team_lineup[12][10] = 99;
  sheet.team_week_points[2] = -1.75F;
  sheet.week_pair_count = 3;
  // A comma, quotes, a tab and a byte above 127 would break a plain line of values, so the date
  // has to travel in an encoded form.
  sheet.match_date = "JULY 8, \"1\"\t\xe9";
  sheet.pair_first_team = 2;
  sheet.pair_second_team = 12;
  sheet.pair_first_lineup[1] = 8;
  sheet.pair_second_lineup[10] = 9;
  const std::string text = week_values(lg, sheet);
  EXPECT_TRUE(holds_week_work(text));
  // Untouched tables give a complete section too, but one without any entry in it; the keeper's
  // notice must be able to tell the two apart.
  EXPECT_FALSE(holds_week_work(week_values(league::League{}, league::SheetWork{})));

  league::League lg2;
  league::SheetWork sheet2;
  ASSERT_TRUE(read_week_values(text, lg2, sheet2)) << text;
  // Writing the values again compares all the tables at once. The direct comparisons below are
  // still needed: a float rounded on writing would give the same text twice and yet not be the
  // value that was set.
  EXPECT_EQ(week_values(lg2, sheet2), text);
  EXPECT_EQ(lg2.roster.week_points[100], 0.1F);
  EXPECT_EQ(sheet2.match_date, sheet.match_date);
  EXPECT_EQ(sheet2.sheet_pass, sheet.sheet_pass);
}

TEST(WeekValues, ASectionNotWholeIsRefusedAndChangesNothing) {
  const std::string good = week_values(league::League{}, league::SheetWork{});
  // Replaces the first place where from occurs. It has to occur in good: otherwise find gives npos
  // and replace throws std::out_of_range.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each text spoils a good section in one respect. The limits follow from the tables: players run
  // to 100 and teams to 12, so 101 and 13 are out of range, and 12 teams make six pairs, so a
  // count of 7 cannot be right.
  const std::string cases[] = {
      good.substr(0, good.size() - 1),                      // the last line cut
      good.substr(0, good.rfind("pair_second_lineup")),     // a line missing
      good + "extra 1\n",                                   // a line too many
      replaced("sub_player 0", "sub_player 101"),           // no such player
      replaced("sub_player 0", "sub_player x"),             // no number
      replaced("sheet_pass 0", "sheet_pass 9"),             // no such pass
      replaced("pair_first_team 0", "pair_first_team 13"),  // no such team
      replaced("week_pair_count 0", "week_pair_count 7"),   // more pairs than teams
      replaced("low_net 0 0", "low_net 0"),                 // a table short
      replaced("match_date ", "match_date 4"),              // half a byte
  };
  for (const std::string& text : cases) {
    league::League lg;
    // These two values stand for work already in memory. The good section holds zeros in their
    // places, so a reader that stored values before it had checked the whole text would wipe them
    // out.
    lg.roster.week_points[1] = 9;
    league::SheetWork sheet;
    sheet.week_pair_count = 5;
    EXPECT_FALSE(read_week_values(text, lg, sheet)) << text;
    EXPECT_EQ(lg.roster.week_points[1], 9);
    EXPECT_EQ(sheet.week_pair_count, 5);
  }
}

// A league file reads back texts without their outer blanks; the journal gives back memory.
TEST(WeekValues, WhatTheLeagueFileDoesNotGiveBackIsKeptExactly) {
  league::League lg;
  league::parse_league(small_league_file, lg);
  lg.teams.team_points[1] = " 51.5";
  lg.roster.handicap[2] = " 14.42";
  lg.roster.player_name[1] = "  SPACED ";
  // The roster has two players, so the file has no record for player 3. Only the exact values can
  // bring this score back.
  lg.roster.score[3][20] = "88";        // beyond the roster: not in the file at all
  lg.settings.course_par = 1234567.9F;  // more digits than its file form has
  const std::string file = league::format_league(lg);
  // exact_values needs the formatted file as well, because it lists the fields whose value in
  // memory differs from what that file gives back.
  const std::string week = week_values(lg, league::SheetWork{}) + exact_values(lg, file);
  // Such lines follow the week's values in the same text, but must not make the notice say that
  // entries for a week were found.
  EXPECT_FALSE(holds_week_work(week)) << "exact values are no week's entries";

  league::League back;
  // The order matters: the league text is parsed first and the exact values are laid over it. The
  // other way round, parsing would put the trimmed texts back.
  league::parse_league(file, back);
  league::SheetWork sheet;
  ASSERT_TRUE(read_week_values(week, back, sheet)) << week;
  EXPECT_EQ(back.teams.team_points[1], " 51.5");
  EXPECT_EQ(back.roster.handicap[2], " 14.42");
  EXPECT_EQ(back.roster.player_name[1], "  SPACED ");
  EXPECT_EQ(back.roster.score[3][20], "88");
  EXPECT_EQ(back.settings.course_par, 1234567.9F);
  EXPECT_EQ(exact_values(back, file), exact_values(lg, file));
  // An unknown field name, or a row beyond the table's 100 players, makes the whole text refused.
  // 41 is the value as hexadecimal bytes, here the letter A.
  EXPECT_FALSE(read_week_values(week + "text no_such_field 0 0 41\n", back, sheet));
  EXPECT_FALSE(read_week_values(week + "text score 101 0 41\n", back, sheet));
}

// The count of players travels by the bits of its single-precision value; one read back is
// rounded and kept inside the table.
TEST(WeekValues, ThePlayerCountKeepsItsFormAndTheTable) {
  league::League two;
  league::parse_league(small_league_file, two);
  league::League one = two;
  one.set_players(1);
  // The file is written with one player while the league in memory has two, so the count is a
  // value that the file does not give back.
  const std::string file = league::format_league(one);
  const std::string exact = exact_values(two, file);
  // 2.0 in single precision has the bits 0x40000000, which is 1073741824 in decimal.
  EXPECT_TRUE(exact.ends_with("\nnumber player_count 0 1073741824\n")) << exact;  // 2.0's bits
  EXPECT_EQ(exact_values(two, league::format_league(two)), "");

  const std::string week = week_values(one, league::SheetWork{});
  // The count is rounded first and then limited to 0 to 100: 99.6 becomes 100, 150 is cut to 100,
  // -3 becomes 0, and 2.5 becomes 2 because a half goes to the even number. NaN, which fails every
  // comparison, has to end as 0.
  const struct {
    float count;
    int players;
  } cases[] = {{2, 2}, {99.6F, 100}, {150, 100}, {2.5F, 2}, {-3, 0}, {std::nanf(""), 0}};
  for (const auto& c : cases) {
    std::string text = week;
    text += "number player_count 0 ";
    // The bits are written as a decimal integer, so a count such as 99.6 or NaN arrives exactly
    // and no conversion to decimal text is involved.
    text += std::to_string(std::bit_cast<std::uint32_t>(c.count));
    text += '\n';
    league::League back;
    league::parse_league(file, back);
    league::SheetWork sheet;
    ASSERT_TRUE(read_week_values(text, back, sheet)) << c.count;
    EXPECT_EQ(back.players(), c.players) << c.count;
  }
}

TEST(WeekValues, DifferenceCountsPlayersAndTheLeagueLines) {
  league::League a;
  league::parse_league(small_league_file, a);
  league::League b = a;
  // A single score makes the whole record of player 2 count as different, once, and leaves the
  // league lines alone.
  b.roster.score[2][20] = "70";
  EXPECT_EQ(league_difference(league::format_league(b), league::format_league(a)).players, 1);
  EXPECT_FALSE(league_difference(league::format_league(b), league::format_league(a)).settings);
  b.set_players(1);
  const JournalDifference d = league_difference(league::format_league(b), league::format_league(a));
  EXPECT_EQ(d.players, 1);  // the second is gone; the count differs on the league line
  EXPECT_TRUE(d.settings);
}

// A run on a real folder: the league file, its history and the journal beside it.
struct JournalRun : fairwick::testing::DiskApp {
  // The league file has to exist before load_league reads it, and loaded then holds the identity
  // that start needs. The app gets a pointer to the keeper, which is a member of this object, so a
  // JournalRun must stay where it was made.
  explicit JournalRun(const std::string& league = small_league_file) {
    std::ofstream(dir.path / "LEAGDAT", std::ios::binary) << league;
    store.keep_history();
    loaded = league::load_league(wired.league, store);
    wired.app.journal = &keeper;
  }
  fs::path journal() const { return dir.path / league::journal_file_name; }
  std::optional<league::JournalContents> on_disk() const {
    return league::decode_journal(file_contents(journal()));
  }
  // Starts the keeper with `keys` for its notice, if any; false when they ran out.
  bool start(const std::string& typed = "") {
    // Holding the keys makes them count as pressed at the notice. Without that they would be typed
    // ahead, and the notice drops such keys.
    if (!typed.empty()) keys.hold();
    keys.type(typed);
    try {
      // start comes before the first wait, so a journal left by an earlier run is dealt with
      // before the keeper could write one of its own in its place.
      keeper.start(loaded.file);
      keeper.at_key_wait();  // the main menu's first wait
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  league::LoadReport loaded;
  // Declared before keeper, because members are built in this order and the keeper is given the
  // file. The calls passed in let a test make a chosen disk operation fail.
  league::JournalFile file{dir.path.string(), calls};
  // The clock always gives the same time, so the time in a journal can be compared exactly and two
  // journals of the same work have the same bytes.
  JournalKeeper keeper{wired.app, file, store, [] { return some_time; }};
};

TEST(JournalKeeping, WrittenAtTheKeyWaitAfterAChangeAndOnlyThen) {
  JournalRun run;
  ASSERT_TRUE(run.start());
  run.keeper.at_key_wait();
  EXPECT_FALSE(fs::exists(run.journal())) << "a run that changes nothing writes no journal";

  // One change in each of the three places where work lives: the league file's own data, the
  // week's points and the sheet of the session.
  run.wired.league.roster.score[1][20] = "77";
  run.wired.league.roster.week_points[2] = 1.5F;
  run.wired.app.session.sheet.match_date = "JULY 1";
  run.keys.add("A");
  EXPECT_EQ(run.wired.console.wait_key(),
            console::Key::ordinary('A'));  // the console's own wait calls the keeper
  const auto kept = run.on_disk();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->league, league::format_league(run.wired.league));
  EXPECT_EQ(kept->week, week_values(run.wired.league, run.wired.app.session.sheet));
  EXPECT_EQ(kept->changed, some_time);
  ASSERT_TRUE(kept->origin.has_value());
  // The origin describes the league file that the run started from, not the changed work. A later
  // run uses it to tell whether that file has been changed since.
  EXPECT_EQ(kept->origin->hash, league::content_hash(small_league_file));

  // Unchanged work is not written again; a typed line is one wait, not one per key.
  fs::remove(run.journal());
  run.keys.type("12 34\r");
  run.wired.console.input_text("SCORE");
  EXPECT_FALSE(fs::exists(run.journal()));

  // Work back as the league file holds it needs no journal.
  run.wired.league = league::League{};
  league::load_league(run.wired.league, run.store);
  run.wired.app.session.sheet = league::SheetWork{};
  run.keeper.at_key_wait();
  EXPECT_FALSE(fs::exists(run.journal()));
  // Neither a temporary file nor a history folder may be left beside the league file.
  EXPECT_EQ(names_in(run.dir.path), (std::set<std::string>{"LEAGDAT"}));
}

// A change of any one field of the work, however small, is seen at the next wait.
TEST(JournalKeeping, EveryKindOfFieldChangedAloneIsKept) {
  // Each change is made in a run of its own, so no other difference can cause the write. Some are
  // invisible to a simple comparison: -0.0F equals 0.0F as a float, and a blank after a name is
  // lost when the league file is read back.
  const struct {
    const char* field;
    void (*change)(league::League&, league::SheetWork&);
  } cases[] = {
      {"a score", [](league::League& lg, league::SheetWork&) { lg.roster.score[2][20] = "80"; }},
      {"a name", [](league::League& lg, league::SheetWork&) { lg.roster.player_name[1] += ' '; }},
      {"a handicap", [](league::League& lg, league::SheetWork&) { lg.roster.handicap[1] = "14.43"; }},
      {"a team", [](league::League& lg, league::SheetWork&) { lg.roster.team_no[2] = "1"; }},
      {"points to date", [](league::League& lg, league::SheetWork&) { lg.roster.total_points[1] = "13"; }},
      {"a week's points", [](league::League& lg, league::SheetWork&) { lg.roster.week_points[1] = 0.5F; }},
      {"a zero's sign", [](league::League& lg, league::SheetWork&) { lg.roster.week_points[2] = -0.0F; }},
      {"team points", [](league::League& lg, league::SheetWork&) { lg.teams.team_points[2] = "1"; }},
      {"a weekly entry", [](league::League& lg, league::SheetWork&) { lg.weekly.low_net[1] = 2; }},
      {"a setting", [](league::League& lg, league::SheetWork&) { lg.settings.course_par = 71; }},
      {"an officer", [](league::League& lg, league::SheetWork&) { lg.settings.president = "X"; }},
      {"the reserved text", [](league::League& lg, league::SheetWork&) { lg.reserved_fields.text = "1"; }},
      {"the sheet's pass",
       [](league::League&, league::SheetWork& w) { w.sheet_pass = league::SheetPass::next_week_first_pair; }},
      {"a line-up", [](league::League&, league::SheetWork& w) { w.team_lineup[1][1] = 1; }},
      {"a team's week", [](league::League&, league::SheetWork& w) { w.team_week_points[1] = 2; }},
      {"the match date", [](league::League&, league::SheetWork& w) { w.match_date = "JULY 8"; }},
      {"a pair", [](league::League&, league::SheetWork& w) { w.pair_second_team = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    JournalRun run;
    ASSERT_TRUE(run.start());
    // A second wait before the change shows that the run writes nothing by itself, so the journal
    // found later must come from that change.
    run.keeper.at_key_wait();
    ASSERT_FALSE(fs::exists(run.journal()));
    c.change(run.wired.league, run.wired.app.session.sheet);
    run.keeper.at_key_wait();
    EXPECT_TRUE(fs::exists(run.journal()));
  }
}

TEST(JournalKeeping, ASaveRemovesItAndADiscardSetsItAsideForRestore) {
  JournalRun run;
  ASSERT_TRUE(run.start());
  run.wired.league.roster.player_name[1] = "CHANGED JOHN";
  run.keeper.at_key_wait();
  ASSERT_TRUE(fs::exists(run.journal()));
  // Goes through run_step, as the program does, so that the save and what the keeper has to do
  // after it are tested together.
  EXPECT_EQ(run_step(run.wired.app, Step::save_current_data), Step::exit_routine);
  EXPECT_FALSE(fs::exists(run.journal()));
  const std::string saved = file_contents(run.dir.path / "LEAGDAT");

  run.wired.league.roster.player_name[2] = "CHANGED AL";
  run.keeper.at_key_wait();
  const auto kept = run.on_disk();
  ASSERT_TRUE(kept.has_value());
  // After a save the keeper has to take the new file as its starting point. With the old origin,
  // the next run would say that LEAGDAT had been changed since the work began.
  EXPECT_EQ(kept->origin->hash, league::content_hash(saved)) << "the work starts from the league saved";
  // Quitting with unsaved work discards it, but leaves LEAGDAT alone and names the way to get the
  // work back in the farewell.
  run.keys.type("x");
  EXPECT_EQ(run_step(run.wired.app, Step::exit_routine), Step::quit);
  EXPECT_FALSE(fs::exists(run.journal()));
  EXPECT_NE(run.wired.app.farewell.find("--restore"), std::string::npos) << run.wired.app.farewell;
  EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT"), saved);

  // The league set aside is the one kept last, after the save's.
  const std::string entry = league::kept_leagues_of(run.store, "LEAGDAT").front().entry.file_name;
  EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT.history" / entry), kept->league);
  // Restoring puts the league text of the discarded work in the place of LEAGDAT, which completes
  // the way back from a discard.
  league::restore_from_history(run.store, entry);
  EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT"), kept->league);
}

TEST(JournalKeeping, ADiscardOfNothingLeavesNothing) {
  JournalRun run;
  ASSERT_TRUE(run.start());
  run.keys.type("x");
  EXPECT_EQ(run_step(run.wired.app, Step::exit_routine), Step::quit);
  EXPECT_EQ(run.wired.app.farewell, "");
  // With no unsaved work there is nothing to set aside, so not even the history folder is made.
  EXPECT_EQ(names_in(run.dir.path), (std::set<std::string>{"LEAGDAT"}));
}

// The work of an earlier run, as it would have kept it.
void leave_journal(JournalRun& run, const league::League& lg, const league::SheetWork& sheet,
                   const std::string& origin_league) {
  league::JournalContents c;
  c.changed = some_time;
  // The time is 0 and cannot match that of the real file. The notice must still treat the file as
  // unchanged when the content is the same, so the time alone must not decide.
  c.origin = league::FileIdentity{origin_league.size(), 0, league::content_hash(origin_league)};
  c.league = league::format_league(lg);
  c.week = week_values(lg, sheet);
  std::ofstream(run.journal(), std::ios::binary) << league::encode_journal(c);
}

TEST(JournalRecovery, RTakesTheWorkBackAndOtherKeysDoNothing) {
  JournalRun run;
  league::League earlier = run.wired.league;
  earlier.roster.score[1][20] = "70";
  earlier.roster.week_points[1] = 3;
  earlier.weekly.low_net[1] = 2;
  league::SheetWork sheet;
  sheet.match_date = "JUNE 6";
  sheet.sheet_pass = league::SheetPass::next_week_first_pair;
  leave_journal(run, earlier, sheet, small_league_file);
  run.keys.add("Q");  // typed ahead: dropped
  // None of x, 1 and Enter is an answer, so the notice is still waiting when the keys run out and
  // start returns false.
  EXPECT_FALSE(run.start("x1\r"));
  EXPECT_EQ(run.row(4), "                     WORK THAT WAS NOT SAVED HAS BEEN FOUND");
  const std::string shown = run.screen();
  EXPECT_NE(shown.find("COMPARED WITH LEAGDAT: 1 PLAYER'S RECORD DIFFERS; THE WEEK'S"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("HAS BEEN CHANGED"), std::string::npos) << shown;
  EXPECT_NE(shown.find("R) RECOVER THAT WORK"), std::string::npos) << shown;
  EXPECT_NE(shown.find("D) SET IT ASIDE"), std::string::npos) << shown;
  EXPECT_EQ(run.wired.league.roster.score[1][20], "94") << "not yet: the run ended at the notice";

  JournalRun again;
  leave_journal(again, earlier, sheet, small_league_file);
  ASSERT_TRUE(again.start("x1r"));
  // Recovery has to bring back all three kinds of work: the league's own data, the week's values
  // and the sheet, down to the pass it had reached.
  EXPECT_EQ(league::format_league(again.wired.league), league::format_league(earlier));
  EXPECT_EQ(again.wired.league.roster.week_points[1], 3);
  EXPECT_EQ(again.wired.league.weekly.low_net[1], 2);
  EXPECT_EQ(again.wired.app.session.sheet.match_date, "JUNE 6");
  EXPECT_EQ(again.wired.app.session.sheet.sheet_pass, league::SheetPass::next_week_first_pair);
  EXPECT_TRUE(fs::exists(again.journal())) << "kept until the work is saved or discarded";
  const std::string before = file_contents(again.journal());
  // The recovered work counts as already kept, so a wait without a change must leave the journal's
  // bytes as they are.
  again.keeper.at_key_wait();
  EXPECT_EQ(file_contents(again.journal()), before) << "the work recovered is what it holds";
}

// Its answer is a key pressed once the notice is on the terminal: a key pressed while the
// screen before it was still in view is dropped with the rest typed ahead.
TEST(JournalRecovery, TheAnswerIsAKeyPressedOnceTheNoticeShows) {
  JournalRun run;
  league::League earlier = run.wired.league;
  earlier.roster.score[1][20] = "70";
  leave_journal(run, earlier, league::SheetWork{}, small_league_file);
  bool shown = false;
  // Runs whenever a screen is shown. It presses r while another screen is in view and d the first
  // time the notice appears, so an r taken from the keys typed ahead would recover the work and
  // leave the score at 70 instead of 94.
  run.view.on_show = [&](const console::Screen& s) {
    const bool notice = s.row_text(4).find("WORK THAT WAS NOT SAVED HAS BEEN FOUND") != std::string::npos;
    if (!notice) run.keys.add("r");
    if (notice && !shown) run.keys.add("d");
    shown = shown || notice;
  };
  ASSERT_TRUE(run.start());
  EXPECT_TRUE(shown);
  EXPECT_EQ(run.wired.league.roster.score[1][20], "94") << "set aside by the key pressed at the notice";
  EXPECT_FALSE(fs::exists(run.journal()));
}

TEST(JournalRecovery, DSetsItAsideAndSaysWhenTheLeagueFileChanged) {
  JournalRun run;
  league::League earlier = run.wired.league;
  earlier.roster.player_name[2] = "JONES ALAN";
  // The origin is made from a different text, so its hash does not match LEAGDAT and the notice
  // has to say that the file has changed.
  leave_journal(run, earlier, league::SheetWork{}, "another league file");
  ASSERT_TRUE(run.start("d"));
  EXPECT_NE(run.screen().find("LEAGDAT HAS BEEN CHANGED SINCE THAT WORK BEGAN."), std::string::npos);
  // The league in memory must be what a fresh reading of the file gives: setting the work aside
  // may not leave any part of it behind.
  EXPECT_EQ(league::format_league(run.wired.league), league::format_league([] {
              league::League lg;
              league::parse_league(small_league_file, lg);
              return lg;
            }()));
  EXPECT_FALSE(fs::exists(run.journal()));
  const std::string entry = league::kept_leagues_of(run.store, "LEAGDAT").front().entry.file_name;
  EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT.history" / entry), league::format_league(earlier));
}

TEST(JournalRecovery, ADamagedJournalIsNeverAppliedButKeptAndNamed) {
  const std::string whole = [] {
    league::League lg;
    league::parse_league(small_league_file, lg);
    // A name that is in no other league here, so that even a partly applied journal would show in
    // the roster.
    lg.roster.player_name[1] = "NOT TO BE SEEN";
    league::JournalContents c = sample_contents();
    c.league = league::format_league(lg);
    c.week = week_values(lg, league::SheetWork{});
    return league::encode_journal(c);
  }();
  // Half a journal, text that never was one, and a file with nothing in it: a journal that exists
  // but cannot be read counts as damaged, not as missing.
  const std::string cases[] = {whole.substr(0, whole.size() / 2), "garbage", ""};
  for (const std::string& bytes : cases) {
    JournalRun run;
    std::ofstream(run.journal(), std::ios::binary) << bytes;
    // The first name for a damaged journal is already taken, so the next one gets the ending .2
    // and the earlier file keeps its contents.
    std::ofstream(run.dir.path / "LEAGDAT.unsaved.damaged") << "an earlier one";
    ASSERT_TRUE(run.start(" "));
    EXPECT_NE(run.screen().find("NOTHING OF IT HAS BEEN USED."), std::string::npos) << run.screen();
    EXPECT_NE(run.screen().find(" LEAGDAT.unsaved.damaged.2.\n"), std::string::npos) << run.screen();
    EXPECT_EQ(run.wired.league.roster.player_name[1], "SMITH JOHN");
    EXPECT_FALSE(fs::exists(run.journal()));
    EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT.unsaved.damaged.2"), bytes);
    EXPECT_EQ(file_contents(run.dir.path / "LEAGDAT.unsaved.damaged"), "an earlier one");
  }
}

// A disk that takes no journal: the run goes on, says so once, and the screen comes back.
TEST(JournalTrouble, AJournalThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
  // The failures come at different stages: making the temporary file, writing it and forcing it to
  // the disk. After each of them the folder must look as it did before.
  const struct {
    const char* what;
    Call call;
    int error;
  } cases[] = {
      {"full disk", Call::write_all, ENOSPC},
      {"read-only folder", Call::make_temporary, EROFS},
      {"no permission", Call::make_temporary, EACCES},
      {"failing sync", Call::fsync, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalRun run;
    ASSERT_TRUE(run.start());
    run.wired.console.locate(5, 5);
    run.wired.console.print_text("THE SCREEN BEFORE");
    run.wired.league.roster.score[1][20] = "71";
    // Makes the next such call fail once with this error. The later failure in this test therefore
    // has to be set again, and the last write succeeds without any reset.
    run.calls.fail(c.call, c.error);
    run.keys.hold();
    // The blank answers the notice and K is the key that the interrupted wait was for. The wait
    // must return K, with the earlier screen back in place.
    run.keys.type(" K");
    EXPECT_EQ(run.wired.console.wait_key(), console::Key::ordinary('K'));
    EXPECT_EQ(run.row(5), "    THE SCREEN BEFORE");
    EXPECT_FALSE(fs::exists(run.journal()));
    EXPECT_EQ(names_in(run.dir.path), (std::set<std::string>{"LEAGDAT"})) << "nothing half-written stays";

    // Said once: the next failure passes without a notice.
    run.wired.league.roster.score[1][20] = "72";
    run.calls.fail(c.call, c.error);
    // Only one key is given: a second notice would stand between L and the wait that has to return
    // it.
    run.keys.type("L");
    EXPECT_EQ(run.wired.console.wait_key(), console::Key::ordinary('L'));
    // And once the disk takes it again, the work is there.
    run.wired.league.roster.score[1][20] = "73";
    // An earlier failure must not turn the keeper off. The next wait tries again and writes the
    // work as it is now, including the changes that could not be kept before.
    run.keeper.at_key_wait();
    ASSERT_TRUE(run.on_disk().has_value());
    EXPECT_EQ(run.on_disk()->league, league::format_league(run.wired.league));
  }
}

TEST(JournalTrouble, TheNoticeNamesTheJournalAndTheReason) {
  JournalRun run;
  ASSERT_TRUE(run.start());
  run.wired.league.roster.score[1][20] = "71";
  run.calls.fail(Call::write_all, ENOSPC);
  // No key is scripted, so the run stops at the notice and its text is still on the screen to be
  // read.
  EXPECT_THROW(run.wired.console.wait_key(), ScriptEnded);
  const std::string shown = run.screen();
  EXPECT_NE(shown.find("THE WORK CANNOT BE KEPT ON THE DISK"), std::string::npos) << shown;
  EXPECT_NE(shown.find("LEAGDAT.unsaved"), std::string::npos) << shown;
  // The expected reason comes from the system's own strerror text, so the test does not depend on
  // how a platform words it.
  EXPECT_NE(shown.find(text::upper_case(std::strerror(ENOSPC))), std::string::npos) << shown;
  EXPECT_NE(shown.find("PRESS ANY KEY"), std::string::npos) << shown;
}

}  // namespace
}  // namespace fairwick::app
