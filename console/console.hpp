// The console operations under their own names: the screen model, print items with the
// placing rules, keys, pauses and typed lines.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/layout.hpp"
#include "console/screen.hpp"
#include "text/typed_line.hpp"

namespace fairwick::console {

inline constexpr std::size_t max_typed_line = 255;

class Console {
 public:
  // `view` may be null (tests): then nothing is shown anywhere but in the screen model.
  Console(KeySource& keys, View* view);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  void clear_screen() { screen_.clear(); }
  void set_colours(const Colours& c) { screen_.set_colours(c); }
  void locate(int row, int col) { screen_.locate(row, col); }
  void tab_to(int n);
  void print_text(std::string_view text, End end = End::line);
  void print_number(float value, End end = End::line);
  void print_number(int value, End end = End::line);
  void print_double(double value, End end = End::line);
  void print_line();
  // A text at a place in given colours, ending the line, then back to the normal colours.
  void banner(int row, int col, std::string_view text, const Colours& colours = banner_colours);

  // None when no key is waiting. Never blocks, and draws nothing.
  std::optional<Key> poll_key();
  // Blocks until a key arrives.
  Key wait_key();
  // Like wait_key, after a key that did nothing (one that a menu does not take): no work has
  // changed since the last wait, so the hook before waits is not called again.
  Key wait_next_key();
  // Ends after `seconds` or at a key, which stays waiting for the next read.
  void pause(int seconds);
  // Like pause, but only a key pressed during it ends it: keys already waiting (one that ended
  // an earlier pause) neither end it nor are lost. A key that ends it stays waiting behind them.
  void pause_for_new_key(int seconds);
  // Waits up to `seconds` for an Esc, which it takes; other keys stay waiting in order.
  bool wait_for_escape(double seconds);

  // Shows the prompt and "? ", blanks the rest of its row, reads a line and splits it into the items; a line
  // that does not fit them is refused with "Redo from start" and asked again.
  std::vector<text::Answer> prompt_input(std::string_view prompt, const std::vector<text::Item>& items,
                                         bool keep_row = false);
  std::string input_text(std::string_view prompt, bool keep_row = false);
  float input_number(std::string_view prompt);

  // Brings the view up to date, unless a key is waiting to be read: the screens it leads to
  // are drawn in its place. Every wait that can block draws first.
  void refresh();
  // Drops every key typed so far, then puts the screen on the terminal: a key read after this
  // was pressed with the screen in view.
  void drop_keys_then_show();

  // Called before each wait or poll for a key, before the view is brought up to date: once for a
  // typed line, not for each of its keys. The caller keeps the run's work durable there, so that
  // what the screen shows as done is on the disk.
  void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }

 private:
  void blank_rest_of_row();
  void wait_begins();
  std::string read_line();
  bool key_waiting() { return !pending_.empty() || keys_.key_waiting(); }
  void show();
  std::optional<Key> next_key(std::optional<TimePoint> deadline);
  std::optional<Key> wait_for_key(std::optional<TimePoint> deadline);

  KeySource& keys_;
  View* view_;
  Screen screen_;
  std::deque<Key> pending_;
  std::function<void()> before_wait_;
  bool in_line_ = false;  // within a typed line: its keys change no work
};

}  // namespace fairwick::console
