// Checks the renderer against a real terminal emulator: a pair of frames is rendered, the bytes
// are played into libvterm, and the terminal must then show the second frame cell for cell.
// Shared by the property test and the renderer fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.hpp"

struct VTerm;
struct VTermScreen;

namespace fairwick::e2e {

// libvterm as the terminal: bytes are played into it, and it is checked against a screen.
class Emulator {
 public:
  Emulator(int rows, int cols);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void play(std::string_view bytes);
  // "" when the terminal shows `s` centred on its border colour, cursor included; else the
  // first difference. A blank's foreground is not seen, so it is not compared. With
  // `defaults_as_console` the terminal's default colours count as white on black.
  std::string mismatch(const console::Screen& s, bool defaults_as_console = false) const;

 private:
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  int rows_, cols_;
};

struct FramePair {
  console::Screen first;
  console::Screen second;  // the first with more edits
  int rows = 25;
  int cols = 80;
};

// Reads any bytes as a terminal size and two frames built by console operations, the second
// from the first: colours (the
// border among them), placing, characters, runs of blanks, line ends that scroll, clearing.
FramePair frames_from_bytes(const std::uint8_t* data, std::size_t size);

// Renders the first frame on a terminal of unknown contents and then the second, without REP
// and with it; returns "" when the terminal showed each of them in full, cursor included, else
// the first difference.
std::string render_mismatch(const FramePair& pair);

// The code point of one character of one to three bytes of UTF-8, as the code page's glyphs are
// written.
std::uint32_t code_point(std::string_view utf8);

}  // namespace fairwick::e2e
