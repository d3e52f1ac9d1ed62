// The real terminal: raw keyboard input through the key decoder, output through the renderer,
// resizes, and putting the terminal back as it was on every way the program can end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_decoder.hpp"
#include "console/keys.hpp"
#include "console/renderer.hpp"
#include "console/screen.hpp"

namespace fairwick::console {

// Called, after the terminal is restored, when a signal or an uncaught exception ends the
// program; it must be async-signal-safe.
void set_exit_cleanup(void (*cleanup)() noexcept);

class Terminal : public KeySource, public View {
 public:
  // Takes over the terminal on `in_fd` (raw mode) and `out_fd` (alternate screen). Throws
  // std::runtime_error when `in_fd` is not a terminal or another Terminal is active.
  explicit Terminal(int in_fd = 0, int out_fd = 1);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Throws TerminalLost when the terminal is gone.
  void show(const Screen& screen) override;
  // While the terminal is too small for the screen, the keys typed are dropped: the screen
  // they would act on cannot be seen. Throws TerminalLost when the terminal is gone.
  std::optional<Key> next_key(std::optional<TimePoint> deadline) override;
  TimePoint now() override { return Clock::now(); }
  // Reads what the keyboard has sent so far, without waiting.
  bool key_waiting() override;

  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  void read_size();
  void resized();
  void read_input();
  bool too_small() const { return rows_ < screen_rows || cols_ < screen_cols; }
  // The next key decoded, none while the terminal is too small.
  std::optional<Key> decoded_key();
  void write_all(std::string_view bytes);

  int in_fd_;
  int out_fd_;
  int wake_read_ = -1;  // the self-pipe the SIGWINCH handler writes to
  int wake_write_ = -1;
  int rows_ = screen_rows;
  int cols_ = screen_cols;
  KeyDecoder decoder_;
  Renderer renderer_;
  std::optional<Screen> shown_;  // a copy of the last screen shown, to repaint after a resize
};

}  // namespace fairwick::console
