#include "console/console.hpp"

#include <chrono>
#include <cmath>

namespace fairwick::console {

namespace {

class ScreenDevice : public LineDevice {
 public:
  explicit ScreenDevice(Screen& screen) : screen_(screen) {}
  int column() const override { return screen_.col(); }
  void put(std::uint8_t ch) override { screen_.put_char(ch); }
  void line_end() override { screen_.line_end(); }

 private:
  Screen& screen_;
};

}  // namespace

Console::Console(KeySource& keys, View* view) : keys_(keys), view_(view) {}

void Console::tab_to(int n) {
  ScreenDevice dev(screen_);
  place_tab(dev, n);
}

void Console::print_text(std::string_view text, End end) {
  ScreenDevice dev(screen_);
  place_text(dev, text, end);
}

void Console::print_number(float value, End end) {
  ScreenDevice dev(screen_);
  place_number(dev, value, end);
}

void Console::print_number(int value, End end) {
  ScreenDevice dev(screen_);
  place_number(dev, value, end);
}

void Console::print_double(double value, End end) {
  ScreenDevice dev(screen_);
  place_double(dev, value, end);
}

void Console::print_line() { screen_.line_end(); }

void Console::banner(int row, int col, std::string_view text, const Colours& colours) {
  set_colours(colours);
  locate(row, col);
  print_text(text);
  set_colours(normal_colours);
}

// Before every wait, whether or not keys are already waiting: what the run has done so far is
// made durable, as a key typed ahead is work too.
void Console::wait_begins() {
  if (before_wait_ && !in_line_) before_wait_();
}

void Console::show() {
  if (view_ != nullptr) view_->show(screen_);
}

void Console::refresh() {
  if (!key_waiting()) show();
}

void Console::drop_keys_then_show() {
  pending_.clear();
  while (keys_.next_key(keys_.now())) {
  }
  show();
}

// The one place where the program blocks for a key. A key already on its way ends the wait at
// once, so nothing is drawn for it; otherwise the screen as it stands goes out first.
std::optional<Key> Console::wait_for_key(std::optional<TimePoint> deadline) {
  if (!keys_.key_waiting()) show();
  return keys_.next_key(deadline);
}

std::optional<Key> Console::next_key(std::optional<TimePoint> deadline) {
  if (!pending_.empty()) {
    const Key k = pending_.front();
    pending_.pop_front();
    return k;
  }
  return wait_for_key(deadline);
}

std::optional<Key> Console::poll_key() {
  wait_begins();
  if (pending_.empty()) return keys_.next_key(keys_.now());  // a deadline already passed
  return next_key(std::nullopt);                             // from the queue, at once
}

Key Console::wait_key() {
  wait_begins();
  return wait_next_key();
}

Key Console::wait_next_key() {
  for (;;) {
    if (auto k = next_key(std::nullopt)) return *k;
  }
}

void Console::pause(int seconds) {
  wait_begins();
  if (!pending_.empty()) return;
  const TimePoint deadline = keys_.now() + std::chrono::seconds(seconds);
  if (auto k = wait_for_key(deadline)) pending_.push_back(*k);
}

// Keys in the program's own queue cannot end this wait, so they do not keep it from drawing.
void Console::pause_for_new_key(int seconds) {
  wait_begins();
  const TimePoint deadline = keys_.now() + std::chrono::seconds(seconds);
  if (auto k = wait_for_key(deadline)) pending_.push_back(*k);
}

bool Console::wait_for_escape(double seconds) {
  wait_begins();
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (*it == key::escape) {
      pending_.erase(it);
      return true;
    }
  }
  const TimePoint deadline =
      keys_.now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    auto k = wait_for_key(deadline);
    if (!k) return false;
    if (*k == key::escape) return true;
    pending_.push_back(*k);
  }
}

// An answer refused or given before at this place (row 25 never scrolls) must not stand behind
// the one being typed.
void Console::blank_rest_of_row() {
  const int row = screen_.row();
  const int col = screen_.col();
  if (col > screen_cols) return;  // the answer starts on the next row, which is fresh
  for (int c = col; c <= screen_cols; ++c) screen_.put_char(' ');
  screen_.locate(row, col);
}

std::string Console::read_line() {
  std::string line;
  if (before_wait_ && !in_line_) before_wait_();
  struct InLine {
    bool& flag;
    bool was;
    ~InLine() { flag = was; }
  } in_line{in_line_, in_line_};
  in_line_ = true;
  for (;;) {
    const Key k = wait_key();
    if (k == key::enter) return line;
    if (k == key::backspace || k == key::escape) {
      // Esc takes back the whole line, Backspace one character.
      do {
        if (line.empty()) break;
        line.pop_back();
        if (screen_.step_back()) {
          screen_.put_char(' ');
          screen_.step_back();
        }
      } while (k == key::escape);
      continue;
    }
    if (k.is_special()) continue;  // special keys do not edit
    const auto ch = static_cast<std::uint8_t>(k.character());
    if (ch < 0x20 || ch == 0x7f) continue;
    if (line.size() >= max_typed_line) continue;
    line += k.character();
    screen_.put_char(ch);
  }
}

std::vector<text::Answer> Console::prompt_input(std::string_view prompt, const std::vector<text::Item>& items,
                                                bool keep_row) {
  for (;;) {
    // The prompt is written as it stands, wrapping at column 80 without the placing rule.
    for (char c : prompt) screen_.put_char(static_cast<std::uint8_t>(c));
    screen_.put_char('?');
    screen_.put_char(' ');
    blank_rest_of_row();
    const std::string line = read_line();
    text::SplitResult result = text::split_typed_line(line, items);
    if (result.status == text::SplitResult::Status::ok) {
      if (!keep_row) screen_.line_end();
      return std::move(result.answers);
    }
    screen_.line_end();
    print_line();
    if (result.status == text::SplitResult::Status::overflow) print_text("Overflow");
    print_text("Redo from start");
  }
}

std::string Console::input_text(std::string_view prompt, bool keep_row) {
  return prompt_input(prompt, {text::Item::text}, keep_row)[0].text;
}

float Console::input_number(std::string_view prompt) {
  return prompt_input(prompt, {text::Item::number})[0].number;
}

}  // namespace fairwick::console
