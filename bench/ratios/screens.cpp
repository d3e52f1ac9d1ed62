// The screens: a scripted session through the real chain of screens, each change rendered as
// the terminal receives it, then the same screens redrawn by the ncurses program, each over the
// one before; both played into libvterm and compared cell for cell with the screen.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>

#include "console/renderer.hpp"
#include "console/terminfo.hpp"
#include "e2e/pty_session.hpp"
#include "e2e/render_check.hpp"
#include "printing/printer.hpp"
#include "ratios.hpp"
#include "shell/chain.hpp"
#include "shell/wiring.hpp"
#include "storage/files.hpp"
#include "storage/league_file.hpp"
#include "support/memory_port.hpp"
#include "support/memory_store.hpp"
#include "support/scripted_keys.hpp"
#include "text/cp437.hpp"

namespace fairwick::bench {

namespace {

using app::Step;

const char* step_name(Step s) {
  static const std::map<Step, const char*> names = {{Step::start_up, "title"},
                                                    {Step::main_menu, "main menu"},
                                                    {Step::exit_routine, "exit routine"},
                                                    {Step::player_listing, "player listing"},
                                                    {Step::search_player, "search"},
                                                    {Step::search_for_score, "search"},
                                                    {Step::add_next_score, "add score"},
                                                    {Step::add_score, "add score"},
                                                    {Step::team_listing, "team listing"},
                                                    {Step::auxiliary_inputs, "auxiliary inputs"},
                                                    {Step::print_routine, "print routine"},
                                                    {Step::pair_entry, "pair entry"},
                                                    {Step::closing_question, "closing question"},
                                                    {Step::setup_utilities, "set-up menu"},
                                                    {Step::lowest_net_scores, "lowest net scores"}};
  const auto it = names.find(s);
  return it == names.end() ? "other" : it->second;
}

bool same_screen(const console::Screen& a, const console::Screen& b) {
  if (a.row() != b.row() || std::min(a.col(), 80) != std::min(b.col(), 80)) return false;
  for (int r = 1; r <= console::screen_rows; ++r) {
    if (a.row_text(r) != b.row_text(r) || a.row_fg(r) != b.row_fg(r) || a.row_bg(r) != b.row_bg(r))
      return false;
  }
  return true;
}

// The script's keys, counting those that were there before the program waited for them.
class CountedKeys : public console::KeySource {
 public:
  std::optional<console::Key> next_key(std::optional<console::TimePoint> deadline) override {
    const bool ahead = script.key_waiting();
    auto k = script.next_key(deadline);
    taken_ahead += ahead && k.has_value();
    return k;
  }
  console::TimePoint now() override { return script.now(); }
  bool key_waiting() override { return script.key_waiting(); }
  testing::ScriptedKeys script;
  int taken_ahead = 0;
};

// Every screen shown, with the renderer's bytes for it; a screen shown again unchanged is none.
class Recorder : public console::View {
 public:
  // As the program does on a terminal of the type the measures are made for.
  explicit Recorder(const CountedKeys& keys) : keys_(keys) {
    renderer_.allow_repeat(console::has_ansi_repeat(console::terminfo_entry("xterm-256color")));
  }
  void show(const console::Screen& screen) override {
    if (!frames.empty() && same_screen(frames.back().screen, screen)) return;
    frames.push_back(Frame{step, screen, renderer_.render(screen, console::screen_rows, console::screen_cols),
                           keys_.taken_ahead - taken_before_});
    taken_before_ = keys_.taken_ahead;
  }
  std::string step;
  std::vector<Frame> frames;

 private:
  const CountedKeys& keys_;
  int taken_before_ = 0;
  console::Renderer renderer_;
};

// Each key is pressed once the program waits for it, except where a run of them is sent ahead
// (typed ahead or pasted): the program takes them all before it draws again.
void script(testing::ScriptedKeys& k, const league::League& lg) {
  const auto press = [&k](const std::string& key) {
    k.hold();
    k.add(key);
  };
  const auto line = [&press](const std::string& text) {
    for (char ch : text) press(std::string(1, ch));
    press("\r");
  };
  press(" ");  // the title, skipped
  press("3");  // the listing, paged to its end, then back
  for (int page = 0; page < 5; ++page) press("\r");
  line("2");
  press("7");  // a team listing, then back
  line("3");
  press("\r");
  press("5");  // a search, straight to the add-score screen
  line("AND");
  line("44");
  press("M");
  press("6");  // the auxiliary inputs: a substitute, an absence, a low gross and net
  line("BAKER");
  line("CAMPBELL");
  line("");
  line("EVANS");
  line("");
  line("");
  line("FISHER");
  line("");
  line("HOLT");
  line("");
  press("P");  // the print routine, one week's pairings
  press("Y");
  line("6/12");
  press("S");
  for (int t = 1; t <= 12; t += 2) {
    line(std::to_string(t));
    line(std::to_string(t + 1));
  }
  press("N");
  press("S");  // the set-up menu and back
  press("R");

  k.hold();  // the listing paged to its end with keys sent ahead, then back
  k.type("3\r\r\r\r\r");
  line("2");
  k.hold();  // a week's scores and points pasted into the add-score screen, then back
  k.add("5");
  for (int p = 1; p <= 96; ++p) {
    k.type(lg.roster.player_name[p] + "\r" + std::to_string(40 + p % 9) + "\rE" + std::to_string(p % 4) +
           "\r");
    if (p < 96) k.add("C");
  }
  press("M");

  press("X");  // the exit routine and back, then out
  press("R");
  press("X");
  press("X");
}

// Where a screen change falls among the kinds the goals are set for, and its goal.
struct Kind {
  std::string name;
  double goal;
};

bool is_typing(const Frame& before, const Frame& after) {
  int changed = 0;
  for (int r = 1; r <= console::screen_rows; ++r) {
    for (int c = 1; c <= console::screen_cols; ++c)
      changed += !(before.screen.cell(r, c) == after.screen.cell(r, c));
  }
  return changed <= 1 && after.screen.row() == before.screen.row() &&
         std::abs(after.screen.col() - before.screen.col()) <= 1;
}

// The main menu over another screen is held at 0.92 (its characters and the moves and colour
// changes between them come to about 90 % of what curses sends), except over the three screens
// it shares most with; every other change at 0.85.
Kind kind_of(const Frame& before, const Frame& after, bool last_listing_page) {
  if (after.keys_ahead > 0) {
    return {"keys sent ahead: " + (last_listing_page ? std::string("last page of the listing")
                                                     : before.step + " to " + after.step),
            0.85};
  }
  if (is_typing(before, after)) return {"a typed character", 0};
  if (after.step == "main menu") {
    const bool close =
        before.step == "exit routine" || before.step == "team listing" || before.step == "player listing";
    return {before.step + " to main menu", close ? 0.85 : 0.92};
  }
  if (last_listing_page) return {"last page of the listing", 0.85};
  return {before.step + " to " + after.step, 0.85};
}

// A blank takes the ink of the text before it (or after it) in its colours, so that curses,
// which tells blanks apart by their colour pair, is not made to change colours for them.
std::array<int, console::screen_cols> blank_inks(const console::Screen& s, int r) {
  std::array<int, console::screen_cols> ink{};
  const auto blank = [&](int c) { return text::cp437_to_utf8(s.cell(r, c).ch) == " "; };
  int last = -1;
  for (int c = 1; c <= console::screen_cols; ++c) {
    const console::Cell& cell = s.cell(r, c);
    if (!blank(c)) last = c;
    ink[c - 1] = cell.fg;
    if (blank(c)) {
      const bool usable =
          last > 0 && s.cell(r, last).bg == cell.bg && (s.cell(r, last).fg & 16) == (cell.fg & 16);
      ink[c - 1] = usable ? s.cell(r, last).fg : -1;
    }
  }
  for (int c = console::screen_cols, next = 7; c >= 1; --c) {
    if (!blank(c)) next = s.cell(r, c).fg;
    if (ink[c - 1] < 0) ink[c - 1] = (next & 15) | (s.cell(r, c).fg & 16);
  }
  return ink;
}

bool shows(const console::Screen& s, const std::string& text) {
  for (int r = 1; r <= console::screen_rows; ++r) {
    if (s.row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> split_at_markers(const std::string& transcript) {
  static const std::string marker = "\x1b_F\x1b\\";
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    const std::size_t m = transcript.find(marker, at);
    if (m == std::string::npos) break;
    parts.push_back(transcript.substr(at, m - at));
    at = m + marker.size();
  }
  return parts;
}

std::vector<std::string> curses_changes(const std::string& program, const std::string& frames_path,
                                        const std::string& dir, std::array<bool, 3> options) {
  std::vector<std::string> args = {program, "--frames", frames_path};
  if (options[0]) args.emplace_back("--idlok");
  if (options[1]) args.emplace_back("--default-colours");
  if (options[2]) args.emplace_back("--c-locale");
  e2e::PtySession s(args, dir);
  s.wait_for([&s] { return s.output_ended(); }, e2e::Millis(60000));
  s.wait_exit();
  return split_at_markers(s.transcript());
}

}  // namespace

std::vector<Frame> session_frames(const std::string& league_file) {
  CountedKeys keys;
  league::League lg;
  league::parse_league(league_file, lg);
  script(keys.script, lg);
  Recorder recorder(keys);
  fairwick::testing::MemoryPort port;
  fairwick::testing::MemoryStore files;
  files.files[league::league_file_name] = league_file;
  app::Wiring w(keys, &recorder, port, files);
  try {
    app::run(w.app, Step::start_up, [&recorder](Step s) { recorder.step = step_name(s); });
  } catch (const fairwick::testing::ScriptEnded&) {
  }
  return std::move(recorder.frames);
}

std::string curses_frames_file(const std::vector<const console::Screen*>& screens, bool own_inks) {
  std::string out;
  for (const console::Screen* s : screens) {
    for (int r = 1; r <= console::screen_rows; ++r) {
      auto ink = blank_inks(*s, r);
      if (own_inks) {
        for (int c = 1; c <= console::screen_cols; ++c) ink[c - 1] = s->cell(r, c).fg;
      }
      for (int c = 1; c <= console::screen_cols; ++c) {
        const console::Cell& cell = s->cell(r, c);
        const std::uint32_t cp = e2e::code_point(text::cp437_to_utf8(cell.ch));
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8 & 0xFF);
        out += static_cast<char>(cp >> 16 & 0xFF);
        out += '\0';
        out += static_cast<char>(ink[c - 1] & 15);
        out += static_cast<char>(cell.bg & 15);
        out += static_cast<char>((cell.fg & 16) != 0);
      }
    }
    out += static_cast<char>(s->row());
    out += static_cast<char>(std::min(s->col(), console::screen_cols));
  }
  return out;
}

bool compare_screens(const std::string& curses_program, const std::string& work_dir) {
  const std::vector<Frame> frames = session_frames(league_of_100());
  std::vector<const console::Screen*> screens;
  screens.reserve(frames.size());
  for (const Frame& f : frames) screens.push_back(&f.screen);
  // Sixteen ways for curses: blanks in the ink of the text beside them or in their own (the
  // screen model's), with and without idlok, white on black as colours of their own or as the
  // terminal's default colours, in a UTF-8 locale or in the C locale (where ncurses repeats
  // characters with REP, but shows only ASCII). Each change is counted by the fewest bytes of
  // the ways that showed it right.
  struct Way {
    bool defaults;
    bool c_locale;
    std::vector<std::string> changes;
  };
  std::vector<Way> ways;
  for (const bool own : {false, true}) {
    const std::string frames_path = work_dir + (own ? "/frames-own" : "/frames");
    std::ofstream(frames_path, std::ios::binary) << curses_frames_file(screens, own);
    for (const bool idlok : {false, true}) {
      for (const bool defaults : {false, true}) {
        for (const bool c_locale : {false, true}) {
          ways.push_back(
              Way{defaults, c_locale,
                  curses_changes(curses_program, frames_path, work_dir, {idlok, defaults, c_locale})});
          if (ways.back().changes.size() != frames.size()) {
            std::printf("the curses program drew %zu of %zu screens\n", ways.back().changes.size(),
                        frames.size());
            return false;
          }
        }
      }
    }
  }

  bool ok = true;
  e2e::Emulator ours(console::screen_rows, console::screen_cols);
  std::vector<std::unique_ptr<e2e::Emulator>> curses;
  for (std::size_t w = 0; w < ways.size(); ++w)
    curses.push_back(std::make_unique<e2e::Emulator>(console::screen_rows, console::screen_cols));
  struct Total {
    std::size_t ours = 0, curses = 0, count = 0;
    double worst = 0, goal = 0;
  };
  std::map<std::string, Total> totals;
  std::printf("Screens: bytes per change, FAIRWICK against ncurses (its fewest of sixteen ways)\n");
  std::printf("%4s  %-44s %6s %6s %6s %6s\n", "no.", "change", "ours", "curses", "ratio", "goal");
  int missed = 0;
  const bool verbose = std::getenv("FAIRWICK_RATIOS_VERBOSE") != nullptr;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ours.play(frames[i].bytes);
    std::size_t c = SIZE_MAX;
    if (const std::string m = ours.mismatch(frames[i].screen); !m.empty()) {
      std::printf("screen %zu (%s) shown wrong by FAIRWICK: %s\n", i, frames[i].step.c_str(), m.c_str());
      ok = false;
    }
    bool curses_right = false;
    for (std::size_t w = 0; w < ways.size(); ++w) {
      curses[w]->play(ways[w].changes[i]);
      if (!curses[w]->mismatch(frames[i].screen, ways[w].defaults).empty()) continue;
      curses_right = true;
      c = std::min(c, ways[w].changes[i].size());
    }
    if (!curses_right) {
      std::printf("screen %zu (%s) shown wrong by curses in every way\n", i, frames[i].step.c_str());
      ok = false;
      continue;
    }
    if (std::getenv("FAIRWICK_RATIOS_DUMP") != nullptr &&
        std::to_string(i) == std::getenv("FAIRWICK_RATIOS_DUMP")) {
      std::fwrite(frames[i].bytes.data(), 1, frames[i].bytes.size(), stderr);
      std::fputs("\n----\n", stderr);
      for (const auto& way : ways) {
        std::fwrite(way.changes[i].data(), 1, way.changes[i].size(), stderr);
        std::fputs("\n----\n", stderr);
      }
    }
    if (i == 0) continue;  // the start, with the modes each program sets
    const bool last_page = frames[i].step == "player listing" && shows(frames[i].screen, "END OF FILE") &&
                           !shows(frames[i - 1].screen, "END OF FILE");
    const Kind kind = kind_of(frames[i - 1], frames[i], last_page);
    const double ratio =
        static_cast<double>(frames[i].bytes.size()) / static_cast<double>(std::max<std::size_t>(c, 1));
    Total& t = totals[kind.name];
    t.ours += frames[i].bytes.size();
    t.curses += c;
    ++t.count;
    t.worst = std::max(t.worst, ratio);
    t.goal = kind.goal;
    const bool met = kind.goal == 0 || ratio <= kind.goal;
    missed += !met;
    if (verbose) {
      std::printf("      %d keys ahead: %s | %s | %s\n", frames[i].keys_ahead,
                  frames[i].screen.row_text(1).c_str(), frames[i].screen.row_text(23).c_str(),
                  frames[i].screen.row_text(25).c_str());
    }
    if (kind.goal > 0 || verbose)
      std::printf("%4zu  %-44s %6zu %6zu %6.2f %6.2f%s\n", i, kind.name.c_str(), frames[i].bytes.size(), c,
                  ratio, kind.goal, met ? "" : "  over");
  }
  std::printf("\nBy kind: %-40s %5s %7s %7s %6s %6s\n", "", "count", "ours", "curses", "worst", "goal");
  for (const auto& [name, t] : totals) {
    std::printf("         %-40s %5zu %7zu %7zu %6.2f %6s\n", name.c_str(), t.count, t.ours, t.curses, t.worst,
                t.goal == 0 ? "-" : (t.goal == 0.92 ? "0.92" : "0.85"));
  }
  std::printf("changes over their goal: %d\n\n", missed);
  return ok;
}

}  // namespace fairwick::bench
