// Keeping the run's work durable: before each wait for a key, work that changed since the last
// wait goes into the journal beside the league (storage/journal.hpp); at start-up a journal found
// is offered back; the exit routine removes it after a save and sets it aside on a discard.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "league/league.hpp"
#include "league/sheet_work.hpp"
#include "storage/files.hpp"
#include "storage/journal.hpp"

namespace fairwick::app {

struct App;

// The run's work that a league file cannot hold (the week's points and entries, the weekly
// sheet's working values), as the journal's week section: one line per table, "NAME v v v".
std::string week_values(const league::League& lg, const league::SheetWork& sheet);
// Fills those values from a week section; false, with nothing changed, when it is not whole.
bool read_week_values(std::string_view text, league::League& lg, league::SheetWork& sheet);
// The league's values that its file, `league_bytes`, does not give back as they are in memory
// (a text with blanks around it, a number past what its file form says), as more lines of the
// week section.
std::string exact_values(const league::League& lg, std::string_view league_bytes);
// Whether a week section holds anything beyond an untouched week.
bool holds_week_work(std::string_view text);

// What a journal holds against the league file, for the notices: how many players' records
// differ, whether the league's own lines differ.
struct JournalDifference {
  int players = 0;
  bool settings = false;
};
JournalDifference league_difference(std::string_view journal_league, std::string_view current_league);

class JournalKeeper {
 public:
  // Keeps the work of `app` in `file`; `history` takes a journal set aside. `clock` tells the
  // time of a change (tests); the default is the system's. All outlive the keeper.
  JournalKeeper(App& app, league::JournalFile& file, league::DiskStore& history,
                std::function<std::time_t()> clock = {});
  ~JournalKeeper();
  JournalKeeper(const JournalKeeper&) = delete;
  JournalKeeper& operator=(const JournalKeeper&) = delete;

  // Once the league is loaded, as the last step before the main menu: a journal found is
  // offered back (or, damaged, kept aside), and from then on the work is kept at each wait for
  // a key after the first. `loaded` is the league file as the load read it.
  void start(const league::FileRead& loaded);
  // Before a wait for a key: writes the journal when the work changed. Never throws; a journal
  // that cannot be written is said once, in a notice of its own, and the run goes on.
  void at_key_wait();
  // The league has been saved: the journal goes.
  void saved();
  // The program ends without saving: the work is set aside in the history. Returns what to say
  // once the program has ended, empty when there was nothing to set aside.
  std::string discarded();

 private:
  struct Work {
    std::string league;
    std::string week;
    bool operator==(const Work&) const = default;
  };
  Work work() const;
  Work work_on_disk() const;
  bool unchanged();
  void remember_state();
  const Work& as_saved();
  void write(const Work& now);
  void trouble(const std::string& what);
  void offer(const league::JournalContents& contents, league::League recovered,
             const league::SheetWork& sheet);
  void refuse_damaged(const std::string& why);

  App& app_;
  league::JournalFile& file_;
  league::DiskStore& history_;
  std::function<std::time_t()> clock_;
  std::optional<league::FileIdentity> origin_;  // the league file the work started from
  std::optional<Work> saved_;    // the work as the league file holds it, made when first needed
  std::optional<Work> written_;  // the work as the journal holds it (or would); none: as saved
  // The state at the last wait, every field's bytes in a row (while saved_ is unmade, the
  // state the league file holds): while it is unchanged, nothing is formatted again.
  std::string seen_;
  std::string now_;       // the same for the state as it stands, its buffer kept
  bool on_disk_ = false;  // a journal of this run's work is there
  bool armed_ = false;
  bool fresh_ = false;  // started, and no wait since
  bool busy_ = false;
  bool disabled_ = false;  // a journal that must not be overwritten is in the way
  bool said_ = false;      // the trouble has been said since the last journal written
};

}  // namespace fairwick::app
