// Decoding of keyboard bytes into keys: a small state machine over ESC sequences and UTF-8.
#include "console/key_decoder.hpp"

#include <algorithm>
#include <array>

#include "text/cp437.hpp"

namespace fairwick::console {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::size_t max_params = 16;  // far more than any key sends

bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_param_or_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

// The scan codes of the keys of `ESC [ n ~` sequences by n; 0 for none.
// clang-format off
constexpr std::array<unsigned char, 25> tilde_scans = {
    0, key::scan_home, key::scan_insert, key::scan_delete, key::scan_end, key::scan_page_up, key::scan_page_down,
    key::scan_home, key::scan_end,     // rxvt
    0, 0,
    59, 60, 61, 62, 63, 0,             // F1 to F5
    64, 65, 66, 67, 68, 0,             // F6 to F10
    key::scan_f11, key::scan_f12,
};
// clang-format on

unsigned char tilde_scan(int n) {
  return n >= 0 && n < static_cast<int>(tilde_scans.size()) ? tilde_scans[n] : 0;
}

// The scan code of a key whose sequence ends in a letter (`ESC [ A`, `ESC O P` ...), or 0.
unsigned char letter_scan(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return key::scan_up;
    case 'B':
      return key::scan_down;
    case 'C':
      return key::scan_right;
    case 'D':
      return key::scan_left;
    case 'H':
      return key::scan_home;
    case 'F':
      return key::scan_end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<unsigned char>(key::scan_f1 + final_byte - 'P');
    default:
      return 0;
  }
}

struct Params {
  bool valid = true;         // only digits and semicolons: no private or unknown form
  std::optional<int> first;  // the first number, if there is one
};

Params parse_params(const std::string& text) {
  Params p;
  bool in_first = true;
  for (char c : text) {
    if (c == ';') {
      in_first = false;
    } else if (c >= '0' && c <= '9') {
      if (in_first) p.first = std::min(p.first.value_or(0) * 10 + (c - '0'), 100000);
    } else {
      p.valid = false;
    }
  }
  return p;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimePoint now) {
  for (char c : bytes) feed(static_cast<std::uint8_t>(c), now);
}

void KeyDecoder::feed(std::uint8_t b, TimePoint now) {
  // A terminal that sends CR LF for Enter gives one Enter; a later LF is a key of its own.
  const bool lf_of_cr = after_cr_ && b == '\n' && now - cr_time_ < escape_wait;
  after_cr_ = false;
  if (lf_of_cr && state_ == State::ground) return;
  switch (state_) {
    case State::ground:
      ground(b, now);
      break;
    case State::escape:
      escape(b, now);
      break;
    case State::csi:
      csi(b, now);
      break;
    case State::csi_bracket:
      csi_bracket(b, now);
      break;
    case State::ss3:
      ss3(b, now);
      break;
    case State::utf8:
      utf8(b, now);
      break;
  }
}

std::optional<TimePoint> KeyDecoder::deadline() const {
  switch (state_) {
    case State::escape:
    case State::csi:
    case State::csi_bracket:
    case State::ss3:
      return since_ + escape_wait;
    default:
      return std::nullopt;
  }
}

void KeyDecoder::flush(TimePoint now) {
  const auto when = deadline();
  if (!when || now < *when) return;
  if (state_ == State::escape) push(key::escape);
  state_ = State::ground;
}

std::optional<Key> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::start_escape(TimePoint now) {
  state_ = State::escape;
  since_ = now;
}

void KeyDecoder::ground(std::uint8_t b, TimePoint now) {
  if (b == esc) {
    start_escape(now);
  } else if (b == '\r') {
    push(key::enter);
    after_cr_ = true;
    cr_time_ = now;
  } else if (b == '\n') {
    push(key::enter);
  } else if (b == 0x7F || b == 0x08) {
    push(key::backspace);
  } else if (b == 0) {
    // Ctrl-Space: a lone zero would read as the start of a special key
  } else if (b < 0x80) {
    push(Key::ordinary(static_cast<char>(b)));
  } else if (b >= 0xC2 && b <= 0xF4) {
    state_ = State::utf8;
    utf8_low_ = 0x80;
    utf8_high_ = 0xBF;
    if (b < 0xE0) {
      utf8_left_ = 1;
      code_point_ = b & 0x1F;
    } else if (b < 0xF0) {
      utf8_left_ = 2;
      code_point_ = b & 0x0F;
      if (b == 0xE0) utf8_low_ = 0xA0;   // overlong forms
      if (b == 0xED) utf8_high_ = 0x9F;  // surrogates
    } else {
      utf8_left_ = 3;
      code_point_ = b & 0x07;
      if (b == 0xF0) utf8_low_ = 0x90;   // overlong forms
      if (b == 0xF4) utf8_high_ = 0x8F;  // beyond U+10FFFF
    }
  }
  // Other bytes from 0x80 up are not the start of any UTF-8 character: no key.
}

void KeyDecoder::escape(std::uint8_t b, TimePoint now) {
  if (b == '[' || b == 'O') {
    state_ = b == '[' ? State::csi : State::ss3;
    since_ = now;
    params_.clear();
    overlong_ = false;
  } else if (b == esc) {
    push(key::escape);
    start_escape(now);
  } else {
    // Esc followed by a key that starts no sequence (typed ahead, or Alt with a key): both count.
    push(key::escape);
    state_ = State::ground;
    ground(b, now);
  }
}

void KeyDecoder::csi(std::uint8_t b, TimePoint now) {
  if (b == '[' && params_.empty() && !overlong_) {
    state_ = State::csi_bracket;  // the Linux console's F1 to F5
    since_ = now;
  } else if (b == '$' && !overlong_ && !params_.empty() &&
             params_.find_first_not_of("0123456789") == std::string::npos) {  // NOLINT(bugprone-branch-clone)
    state_ = State::ground;  // rxvt's Shift forms end in '$', elsewhere an intermediate byte
    finish_csi(b);
  } else if (is_param_or_intermediate(b)) {
    if (params_.size() < max_params) {
      params_ += static_cast<char>(b);
    } else {
      overlong_ = true;
    }
    since_ = now;
  } else if (is_final(b)) {
    state_ = State::ground;
    finish_csi(b);
  } else if (b == esc) {
    start_escape(now);  // the broken sequence is dropped
  } else {
    state_ = State::ground;
    ground(b, now);
  }
}

void KeyDecoder::csi_bracket(std::uint8_t b, TimePoint now) {
  if (is_final(b)) {
    state_ = State::ground;
    if (b >= 'A' && b <= 'E') push(Key::special(static_cast<std::uint8_t>(key::scan_f1 + b - 'A')));
  } else if (b == esc) {
    start_escape(now);
  } else {
    state_ = State::ground;
    ground(b, now);
  }
}

void KeyDecoder::ss3(std::uint8_t b, TimePoint now) {
  if (b >= 0x30 && b <= 0x3F) {  // a modifier, as some terminals send it: ESC O 5 A
    if (params_.size() < max_params) params_ += static_cast<char>(b);
    since_ = now;
  } else if (is_final(b)) {
    state_ = State::ground;
    finish_ss3(b);
  } else if (b == esc) {
    start_escape(now);
  } else {
    state_ = State::ground;
    ground(b, now);
  }
}

void KeyDecoder::utf8(std::uint8_t b, TimePoint now) {
  if (b < utf8_low_ || b > utf8_high_) {  // invalid: no key, and the byte starts afresh
    state_ = State::ground;
    ground(b, now);
    return;
  }
  code_point_ = (code_point_ << 6) | (b & 0x3F);
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (--utf8_left_ > 0) return;
  state_ = State::ground;
  // Glyphs the code page keeps in its control range would read as Ctrl keys: no key.
  const auto byte = text::unicode_to_cp437(code_point_);
  if (byte && *byte >= 0x80) push(Key::ordinary(static_cast<char>(*byte)));
}

void KeyDecoder::finish_csi(std::uint8_t final_byte) {
  if (overlong_) return;
  const Params p = parse_params(params_);
  if (!p.valid) return;  // private forms (ESC [ ? ..., ESC [ < ...) and intermediates are no keys
  unsigned char scan = 0;
  if (final_byte == '~' || final_byte == '^' || final_byte == '$') {  // '^' and '$': rxvt with Ctrl or Shift
    scan = p.first ? tilde_scan(*p.first) : 0;
  } else if (!p.first || *p.first == 1) {  // ESC [ A, or ESC [ 1 ; 5 A with a modifier
    scan = letter_scan(final_byte);
  }
  if (scan != 0) push(Key::special(scan));
}

void KeyDecoder::finish_ss3(std::uint8_t final_byte) {
  if (const unsigned char scan = letter_scan(final_byte); scan != 0) {
    push(Key::special(scan));
    return;
  }
  // The keypad in application mode.
  if (final_byte == 'M') {
    push(key::enter);
  } else if (final_byte >= 'p' && final_byte <= 'y') {
    push(Key::ordinary(static_cast<char>('0' + final_byte - 'p')));
  } else if (final_byte >= 'j' && final_byte <= 'o') {
    static constexpr char operators[] = "*+,-./";
    push(Key::ordinary(operators[final_byte - 'j']));
  } else if (final_byte == 'X') {
    push(Key::ordinary('='));
  }
}

}  // namespace fairwick::console
