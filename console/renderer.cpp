// Screen-to-terminal rendering: a copy of what the terminal shows, the cursor and SGR state
// last sent, and per frame and per row the cheapest of a few ways to bring the terminal in
// line: writing the changed cells, erasing (to the end or start of a row, a run of blanks, the
// whole row or screen) in the right colour, or scrolling rows 1 to 24 first.
#include "console/renderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "text/cp437.hpp"

namespace fairwick::console {

using text::cp437_to_utf8;

namespace {

using Pen = Renderer::Pen;
using Look = Renderer::Look;

// Console colour order (black, blue, green, cyan, red ...) to ANSI order (black, red, green ...).
constexpr std::array<int, 8> ansi_colour = {0, 4, 2, 6, 1, 5, 3, 7};

// Modes set at every full repaint, so that the terminal is right whatever it was told before:
// no autowrap (the last column can be written without scrolling and the cursor stays there),
// cursor visible.
constexpr std::string_view setup_modes = "\x1b[?7l\x1b[?25h";

void append_number(std::string& out, int n) {
  char buf[12];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  out.append(buf, end);
}

// CSI n <final>, the number left out where it is 1 (the default).
void append_csi(std::string& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final_byte;
}

int digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

int csi_size(int n) { return 3 + (n == 1 ? 0 : digits(n)); }

Look erased(int bg) { return Look{' ', 0, static_cast<std::uint8_t>(bg), false}; }

bool is_blank(const Look& l) { return l.ch == ' '; }
// Cells that one character written in one pen makes, foreground included.
bool same_look(const Look& a, const Look& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}
// A cell that an erase in background `bg` produces.
bool erasable(const Look& l, int bg) { return l.ch == ' ' && !l.blink && l.bg == bg; }

// The code-page bytes that show as a blank.
struct Blanks {
  Blanks() {
    for (int b = 0; b < 256; ++b)
      as[b] = cp437_to_utf8(static_cast<std::uint8_t>(b)) == " " ? std::uint8_t{' '}
                                                                 : static_cast<std::uint8_t>(b);
  }
  std::array<std::uint8_t, 256> as{};  // each byte as the renderer keeps it
};

Look look_of(const Cell& cell, const Blanks& blanks) {
  return Look{blanks.as[cell.ch], static_cast<std::uint8_t>(cell.fg & 15),
              static_cast<std::uint8_t>(cell.bg & 15), (cell.fg & 16) != 0};
}

int fg_code(int fg) { return fg < 8 ? 30 + ansi_colour[fg] : 90 + ansi_colour[fg - 8]; }
int bg_code(int bg) { return bg < 8 ? 40 + ansi_colour[bg] : 100 + ansi_colour[bg - 8]; }

// The vertical and the horizontal part of a relative cursor move: which sequence, and its size.
enum class Vertical { none, lf, down, up, vpa };
enum class Horizontal { none, cha, cr, right, left, bs };
template <class Kind>
struct MovePart {
  Kind kind;
  int size;
};

int cup_size(int r, int c) { return 3 + digits(r) + (c != 1 ? 1 + digits(c) : 0); }

void append_cup(std::string& out, int r, int c) {
  out += "\x1b[";
  append_number(out, r);
  if (c != 1) {
    out += ';';
    append_number(out, c);
  }
  out += 'H';
}

// Line feeds for a few rows down, else CUD, CUU or VPA, whichever is shortest.
MovePart<Vertical> vertical_move(int r0, int r) {
  if (r == r0) return {Vertical::none, 0};
  MovePart<Vertical> best{Vertical::up, csi_size(r0 - r)};
  if (r > r0)
    best = r - r0 <= 3 ? MovePart<Vertical>{Vertical::lf, r - r0}
                       : MovePart<Vertical>{Vertical::down, csi_size(r - r0)};
  const int vpa = 3 + digits(r);
  if (vpa < best.size) best = {Vertical::vpa, vpa};
  return best;
}

// CHA, CR (with CUF), CUF, or backspaces for a few columns left, else CUB: whichever is shortest.
MovePart<Horizontal> horizontal_move(int c0, int c) {
  if (c == c0) return {Horizontal::none, 0};
  MovePart<Horizontal> best{Horizontal::cha, 3 + digits(c)};
  const int from_start = 1 + (c > 1 ? csi_size(c - 1) : 0);
  if (from_start < best.size) best = {Horizontal::cr, from_start};
  const MovePart<Horizontal> relative = c > c0 ? MovePart<Horizontal>{Horizontal::right, csi_size(c - c0)}
                                        : c0 - c <= 3
                                            ? MovePart<Horizontal>{Horizontal::bs, c0 - c}
                                            : MovePart<Horizontal>{Horizontal::left, csi_size(c0 - c)};
  if (relative.size < best.size) best = relative;
  return best;
}

void append_vertical(std::string& out, Vertical v, int r0, int r) {
  switch (v) {
    case Vertical::none:
      break;
    case Vertical::lf:
      out.append(static_cast<std::size_t>(r - r0), '\n');
      break;
    case Vertical::down:
      append_csi(out, r - r0, 'B');
      break;
    case Vertical::up:
      append_csi(out, r0 - r, 'A');
      break;
    case Vertical::vpa:
      out += "\x1b[";
      append_number(out, r);
      out += 'd';
      break;
  }
}

void append_horizontal(std::string& out, Horizontal h, int c0, int c) {
  switch (h) {
    case Horizontal::none:
      break;
    case Horizontal::cha:
      out += "\x1b[";
      append_number(out, c);
      out += 'G';
      break;
    case Horizontal::cr:
      out += '\r';
      if (c > 1) append_csi(out, c - 1, 'C');
      break;
    case Horizontal::right:
      append_csi(out, c - c0, 'C');
      break;
    case Horizontal::left:
      append_csi(out, c0 - c, 'D');
      break;
    case Horizontal::bs:
      out.append(static_cast<std::size_t>(c0 - c), '\b');
      break;
  }
}

// The cheapest way from one cursor position to another (row or column 0: unknown): CUP, or a
// vertical move with a horizontal one. Writes it to `out` when given; returns its size.
std::size_t move(std::string* out, int r0, int c0, int r, int c) {
  const int cup = cup_size(r, c);
  const bool known = r0 > 0 && c0 > 0;
  const MovePart<Vertical> v = known ? vertical_move(r0, r) : MovePart<Vertical>{Vertical::none, 0};
  const MovePart<Horizontal> h = known ? horizontal_move(c0, c) : MovePart<Horizontal>{Horizontal::none, 0};
  if (!known || cup <= v.size + h.size) {
    if (out != nullptr) append_cup(*out, r, c);
    return static_cast<std::size_t>(cup);
  }
  if (out != nullptr) {
    append_vertical(*out, v.kind, r0, r);
    append_horizontal(*out, h.kind, c0, c);
  }
  return static_cast<std::size_t>(v.size) + static_cast<std::size_t>(h.size);
}

void append_move(std::string& out, int r0, int c0, int r, int c) { move(&out, r0, c0, r, c); }

std::size_t move_size(int r0, int c0, int r, int c) {
  if (r0 == r && c0 == c) return 0;
  return move(nullptr, r0, c0, r, c);
}

// Bytes and terminal state of one way of drawing: the cursor, the pen and their updates.
struct Painter {
  int cols = 0;
  std::optional<Pen> pen;
  int row = 0, col = 0;  // 0: unknown
  std::string out;
  bool repeat = false;  // REP may be sent

  void move_to(int r, int c) {
    if (r == row && c == col) return;
    append_move(out, row, col, r, c);
    row = r;
    col = c;
  }

  // Sets the pen to the given colours; fg or blink < 0: any. `fg_hint` serves an unknown pen.
  void need(int fg, int bg, int blink, int fg_hint = 7) {
    Pen want = pen ? *pen : Pen{fg_hint, bg, false};
    if (fg >= 0) want.fg = fg;
    want.bg = bg;
    if (blink >= 0) want.blink = blink != 0;
    if (pen && *pen == want) return;
    std::string full = "\x1b[0;";
    if (want.blink) full += "5;";
    append_number(full, fg_code(want.fg));
    full += ';';
    append_number(full, bg_code(want.bg));
    full += 'm';
    if (pen) {
      // Only what changed, when that is shorter than a full state from a reset.
      std::string delta = "\x1b[";
      auto add = [&delta](int n) {
        if (delta.size() > 2) delta += ';';
        append_number(delta, n);
      };
      if (want.fg != pen->fg) add(fg_code(want.fg));
      if (want.bg != pen->bg) add(bg_code(want.bg));
      if (want.blink != pen->blink) add(want.blink ? 5 : 25);
      delta += 'm';
      if (delta.size() < full.size()) full = delta;
    }
    out += full;
    pen = want;
  }

  bool writes(const Look& l) const {
    if (!pen || pen->bg != l.bg || pen->blink != l.blink) return false;
    return pen->fg == l.fg;
  }

  void put(const Look& l) {
    need(l.fg, l.bg, l.blink ? 1 : 0);
    out += cp437_to_utf8(l.ch);
    if (col > 0 && col < cols) ++col;  // without autowrap the cursor stays in the last column
  }

  // An erase sequence: the cells it clears take the pen's background. Some terminals give them
  // the pen's blinking too, so that is off. `fg_hint` (if not negative) is the ink of the
  // character likely written next: where the pen changes anyway it comes along, a few bytes
  // here for a colour change fewer there.
  void erase(std::string_view seq, int bg, int fg_hint) {
    const bool changes = !pen || pen->bg != bg || pen->blink;
    need(changes ? fg_hint : -1, bg, 0, fg_hint < 0 ? 7 : fg_hint);
    out += seq;
  }
};

// Gets to column c of row r by writing again the cells on the way (as `want_row` has them),
// where that is shorter than a cursor move and needs no colour change.
void reach_by_writing(Painter& p, const Look* want_row, int r, int c) {
  if (p.row == r && p.col > 0 && p.col < c && c - p.col < 8) {
    std::size_t size = 0;
    bool ok = true;
    for (int g = p.col; g < c && ok; ++g) {
      ok = p.writes(want_row[g - 1]);
      size += cp437_to_utf8(want_row[g - 1].ch).size();
    }
    if (ok && size < move_size(p.row, p.col, r, c)) {
      for (int g = p.col; g < c; ++g) p.out += cp437_to_utf8(want_row[g - 1].ch);
      p.col = c;
      return;
    }
  }
  p.move_to(r, c);
}

// How a row is drawn: optionally erased whole first, then erased from its start to the last
// changed blank of its leading blanks, and from the first changed blank of its trailing ones.
struct RowPlan {
  int whole_bg = -1;
  bool head = false;
  bool tail = false;
};

// Brings terminal row `r` from `shown` to `want` along a plan; `shown` is updated. `fg_after`
// holds for each column the foreground of the next character from there, for a pen chosen at a
// blank.
class RowPainter {
 public:
  // A painting that has sent `limit` bytes or more gives up.
  RowPainter(Painter& p, Look* shown, const Look* want, const std::uint8_t* fg_after, int r,
             std::size_t limit = SIZE_MAX)
      : p_(p), shown_(shown), want_(want), fg_after_(fg_after), r_(r), cols_(p.cols), limit_(limit) {}

  // False when it gave up, the row left unfinished.
  bool paint(const RowPlan& plan) {
    if (plan.whole_bg >= 0) erase_whole(plan.whole_bg);
    const int from = plan.head ? erase_head() : 1;
    const Tail tail = plan.tail ? find_tail(from) : Tail{cols_ + 1, -1};
    if (!write_changes(from, tail.from)) return false;
    if (tail.from <= cols_) erase_tail(tail);
    return true;
  }

 private:
  // Where the erase to the end of the row starts (past the row: none), and in what background.
  struct Tail {
    int from;
    int bg;
  };

  bool changed(int c) const { return !(shown_[c - 1] == want_[c - 1]); }

  // The row erased whole, from the first cell that will be written again (the cursor stays).
  void erase_whole(int bg) {
    const Look blank = erased(bg);
    int first = 0;
    for (int c = 1; c <= cols_ && first == 0; ++c) {
      if (!(want_[c - 1] == blank)) first = c;
    }
    if (first == 0) first = p_.row > 0 && p_.col > 0 ? p_.col : 1;
    p_.move_to(r_, first);
    p_.erase("\x1b[2K", bg, fg_after_[0]);
    std::fill(shown_, shown_ + cols_, blank);
  }

  // The leading blanks erased from the start of the row to the last changed one; returns the
  // first column left to draw.
  int erase_head() {
    if (!erasable(want_[0], want_[0].bg)) return 1;
    const int bg = want_[0].bg;
    int last = 0;
    for (int c = 1; c <= cols_ && erasable(want_[c - 1], bg); ++c) {
      if (changed(c)) last = c;
    }
    if (last == 0) return 1;
    p_.move_to(r_, last);
    p_.erase("\x1b[1K", bg, fg_after_[last - 1]);
    std::fill(shown_, shown_ + last, erased(bg));
    return last + 1;
  }

  // The first changed cell of the trailing blanks, which an erase to the end of the row clears.
  Tail find_tail(int from) const {
    Tail tail{cols_ + 1, -1};
    if (!erasable(want_[cols_ - 1], want_[cols_ - 1].bg)) return tail;
    tail.bg = want_[cols_ - 1].bg;
    int start = cols_;
    while (start > from && erasable(want_[start - 2], tail.bg)) --start;
    for (int c = start; c <= cols_; ++c) {
      if (changed(c)) {
        tail.from = c;
        break;
      }
    }
    return tail;
  }

  void erase_tail(const Tail& tail) {
    p_.move_to(r_, tail.from);
    p_.erase("\x1b[K", tail.bg, -1);
    std::fill(shown_ + tail.from - 1, shown_ + cols_, erased(tail.bg));
  }

  // Every changed cell from column `from` to before `stop`, written or erased in runs.
  bool write_changes(int from, int stop) {
    int c = from;
    while (c < stop) {
      if (p_.out.size() >= limit_) return false;
      if (!changed(c)) {
        ++c;
        continue;
      }
      const Look& w = want_[c - 1];
      if (p_.row == r_ && p_.col == c && !erasable(w, w.bg) && p_.writes(w)) {
        // The next character of a run in the pen as it stands, where the cursor is: no move,
        // no colour change.
        p_.out += cp437_to_utf8(w.ch);
        if (c < cols_) ++p_.col;
        shown_[c - 1] = w;
        c += 1 + repeat_run(c, stop);
        continue;
      }
      if (const int after = erase_blank_run(c, stop); after > 0) {
        c = after;
        continue;
      }
      reach(c);
      p_.put(w);
      shown_[c - 1] = want_[c - 1];
      c += 1 + repeat_run(c, stop);
    }
    return true;
  }

  // After the character at column c was written: the copies of it that follow up to before
  // `stop`, sent with REP where that is shorter than writing them; returns how many.
  int repeat_run(int c, int stop) {
    if (!p_.repeat) return 0;
    const Look& w = want_[c - 1];
    int n = 0;
    while (c + n + 1 < stop && same_look(want_[c + n], w)) ++n;
    if (n == 0 ||
        static_cast<std::size_t>(csi_size(n)) >= static_cast<std::size_t>(n) * cp437_to_utf8(w.ch).size())
      return 0;
    append_csi(p_.out, n, 'b');
    std::fill(shown_ + c, shown_ + c + n, w);
    p_.col = std::min(p_.col + n, cols_);  // without autowrap the cursor stays in the last column
    return n;
  }

  void reach(int c) { reach_by_writing(p_, want_, r_, c); }

  // A run of more than three changed blanks from column c: erased with ECH where that is
  // cheaper than writing spaces. Returns the column after the run, or 0 when there is no such
  // run.
  int erase_blank_run(int c, int stop) {
    const Look& w = want_[c - 1];
    if (!erasable(w, w.bg)) return 0;
    int last = c;
    for (int j = c; j < stop && erasable(want_[j - 1], w.bg); ++j) {
      if (changed(j)) last = j;
    }
    const int n = last - c + 1;
    if (n <= 3) return 0;
    int next = 0;
    for (int k = last + 1; k <= cols_ && next == 0; ++k) {
      if (changed(k)) next = k;
    }
    auto ech = static_cast<std::size_t>(csi_size(n));
    auto spaces = static_cast<std::size_t>(n);
    if (next > 0) {
      ech += move_size(r_, c, r_, next);
      spaces += move_size(r_, std::min(last + 1, cols_), r_, next);
    }
    reach(c);
    if (ech < spaces) {
      std::string seq;
      append_csi(seq, n, 'X');
      p_.erase(seq, w.bg, fg_after_[c - 1]);
    } else {
      for (int k = c; k <= last; ++k) {
        if (changed(k) || !p_.pen || p_.pen->bg != w.bg || p_.pen->blink) {
          p_.put(want_[k - 1]);
        } else {
          p_.out += ' ';  // shown already; any foreground keeps it so
          if (p_.col < cols_) ++p_.col;
        }
      }
    }
    std::fill(shown_ + c - 1, shown_ + last, erased(w.bg));
    return last + 1;
  }

  Painter& p_;
  Look* shown_;
  const Look* want_;
  const std::uint8_t* fg_after_;
  int r_;
  int cols_;
  std::size_t limit_;
};

// A row whose text moved sideways: the shift (the characters of `want` at column j stand in
// `shown` at j + shift) that leaves the most characters right, and the first changed column;
// shift 0 when none leaves more right than it puts wrong. A character delete (a positive shift)
// or insert (a negative one) makes it, at that column or further left (see shift_row). Even a
// shift that puts one character right may pay, where it is made at a cheap place to reach.
struct RowShift {
  int shift = 0;
  int at = 0;
};

// A cell as one word, equal for cells that look the same (a blank's foreground left out).
std::uint32_t look_word(const Look& l) {
  constexpr auto blank_mask = std::bit_cast<std::uint32_t>(std::array<std::uint8_t, 4>{0xFF, 0, 0xFF, 0xFF});
  return std::bit_cast<std::uint32_t>(l) & (l.ch == ' ' ? blank_mask : 0xFFFFFFFFU);
}
constexpr std::uint32_t no_word = 0xFFFFFFFF;  // the word of no cell: no foreground is 0xFF

// Room for row_shift, reused from row to row.
struct ShiftRoom {
  std::vector<std::uint32_t> shown;  // the shown row's words, with no_word on both sides
  std::vector<int> columns;          // the wanted characters from the first changed column on
  std::vector<std::uint32_t> words;  // and their words
  std::vector<int> right;            // the characters right so far, column by column
};

// A bit of 64 for a cell's word: a row's bits tell which words it cannot hold.
std::uint64_t word_bit(std::uint32_t word) { return std::uint64_t{1} << ((word * 0x9E3779B1U) >> 26); }

// `at` is the first changed column.
RowShift row_shift(const Look* shown, const Look* want, int cols, int at, ShiftRoom& room) {
  constexpr int most = 8;  // the widest shift tried, either way
  RowShift best;
  // A shifted character only comes from a column at `at` or after it: the others match nothing.
  const auto n_cols = static_cast<std::size_t>(cols);
  room.shown.assign(n_cols + std::size_t{2 * most + 1}, no_word);
  std::uint32_t* s = room.shown.data() + most;  // s[c]: column c
  std::uint64_t held = 0;                       // the bits of the words from `at` on
  for (int c = at; c <= cols; ++c) {
    s[c] = look_word(shown[c - 1]);
    held |= word_bit(s[c]);
  }
  // A shift can put right at most the characters that are wrong, and only those whose look
  // the row holds somewhere: the others are left out of the count.
  int wrong = 0;
  room.columns.clear();
  room.words.clear();
  room.right.assign(n_cols + 1, 0);
  for (int c = at; c <= cols; ++c) {
    const Look& w = want[c - 1];
    const std::uint32_t word = look_word(w);
    const bool is_right = !is_blank(w) && word == s[c];
    room.right[static_cast<std::size_t>(c)] = room.right[static_cast<std::size_t>(c) - 1] + is_right;
    if (is_blank(w) || (held & word_bit(word)) == 0) continue;
    wrong += !is_right;
    room.columns.push_back(c);
    room.words.push_back(word);
  }
  if (wrong <= 0) return best;
  const std::size_t n = room.columns.size();
  int best_gain = 0;
  for (int d = -most; d <= most; ++d) {
    if (d == 0) continue;
    // Columns from max(at, at - d) to min(cols, cols - d): the others find no_word.
    int gain = 0;
    for (std::size_t i = 0; i < n; ++i) gain += room.words[i] == s[room.columns[i] + d];
    const int lo = std::max(at, at - d), hi = std::min(cols, cols - d);
    if (hi >= lo)
      gain -= room.right[static_cast<std::size_t>(hi)] - room.right[static_cast<std::size_t>(lo) - 1];
    if (gain > best_gain) {
      best_gain = gain;
      best = {d, at};
    }
  }
  return best;
}

// Row `shown` after a shift of `n` cells (a delete when `del`, else an insert) made at column
// `a`: what its column c shows, the cells brought in blank in `bg`.
Look shifted(const Look* shown, int cols, bool del, int n, int a, int c, int bg) {
  if (c < a) return shown[c - 1];
  if (del) return c + n <= cols ? shown[c + n - 1] : erased(bg);
  return c < a + n ? erased(bg) : shown[c - n - 1];
}

// Deletes (a positive shift) or inserts characters in row r; the cells that come in are blank in
// `bg`, or in the pen's background where they must be written anyway. The shift is made at the
// first changed column or, where the cells before it stay right all the same (blanks moved over
// blanks), at the start of the row or where the cursor stands, whichever is reached most cheaply
// together with the way on to the first cell still wrong.
void shift_row(Painter& p, Look* shown, const Look* want, int r, const RowShift& s, int bg, int fg_hint) {
  const int cols = p.cols;
  const int n = std::abs(s.shift);
  const bool del = s.shift > 0;
  const int in_from = del ? cols - n + 1 : s.at;
  bool in_blank = true;
  for (int c = in_from; c < in_from + n && c <= cols; ++c) in_blank = in_blank && erasable(want[c - 1], bg);
  if (!in_blank && p.pen && !p.pen->blink) bg = p.pen->bg;
  int best_at = s.at;
  std::size_t best_cost = SIZE_MAX;
  const int here = p.row == r ? p.col : 0;
  for (const int a : {s.at, 1, here}) {
    if (a < 1 || a > s.at) continue;
    bool ok = true;
    for (int c = a; c < s.at && ok; ++c) ok = shifted(shown, cols, del, n, a, c, bg) == want[c - 1];
    if (!ok) continue;
    int wrong = 0;
    for (int c = a; c <= cols && wrong == 0; ++c) {
      if (!(shifted(shown, cols, del, n, a, c, bg) == want[c - 1])) wrong = c;
    }
    const std::size_t cost = move_size(p.row, p.col, r, a) + (wrong > 0 ? move_size(r, a, r, wrong) : 0);
    if (cost < best_cost) {
      best_cost = cost;
      best_at = a;
    }
  }
  p.move_to(r, best_at);
  std::string seq;
  append_csi(seq, n, del ? 'P' : '@');
  p.erase(seq, bg, fg_hint);
  if (del) {
    std::copy(shown + best_at - 1 + n, shown + cols, shown + best_at - 1);
    std::fill(shown + cols - n, shown + cols, erased(bg));
  } else {
    std::copy_backward(shown + best_at - 1, shown + cols - n, shown + cols);
    std::fill(shown + best_at - 1, shown + best_at - 1 + n, erased(bg));
  }
}

std::size_t cell_index(int cols, int r, int c) { return static_cast<std::size_t>(r - 1) * cols + (c - 1); }

// The terminal as one frame should show it, with what every way of drawing it asks of its rows
// worked out once (a row when first asked), and room that the ways reuse.
class Frame {
 public:
  Frame(std::vector<Look> wanted, int n_rows, int n_cols, bool repeat)
      : want(std::move(wanted)),
        rows(n_rows),
        cols(n_cols),
        bit_words((static_cast<std::size_t>(n_cols) + 63) / 64),
        trials(max_plans, Painter{n_cols, {}, 0, 0, {}, repeat}),
        rows_after(max_plans * static_cast<std::size_t>(n_cols)),
        repeat_(repeat),
        known_(static_cast<std::size_t>(n_rows)),
        blank_bg_(static_cast<std::size_t>(n_rows)),
        head_(static_cast<std::size_t>(n_rows)),
        tail_(static_cast<std::size_t>(n_rows)),
        fg_after_(static_cast<std::size_t>(n_rows) * n_cols),
        counted_(static_cast<std::size_t>(n_rows) * bit_words),
        blanks_(static_cast<std::size_t>(n_rows)),
        last_painted_(static_cast<std::size_t>(n_rows), -1) {
    painted_cells_.reserve(3 * want.size());
    // Counted a run of one background (and of one ink) at a time, as rows mostly are.
    int ink = 0, inked = 0;
    for (int r = 1; r <= rows; ++r) {
      std::array<int, 16>& blanks = blanks_[static_cast<std::size_t>(r - 1)];
      const Look* w = row(r);
      int bg = w[0].bg & 15, blank = 0;
      for (int c = 0; c < cols; ++c) {
        const Look l = w[c];
        if ((l.bg & 15) != bg) {
          blanks[static_cast<std::size_t>(bg)] += blank;
          bg = l.bg & 15;
          blank = 0;
        }
        blank += l.ch == ' ' && !l.blink;
        if (l.ch == ' ') continue;
        if ((l.fg & 15) != ink) {
          inks_[static_cast<std::size_t>(ink)] += inked;
          ink = l.fg & 15;
          inked = 0;
        }
        ++inked;
      }
      blanks[static_cast<std::size_t>(bg)] += blank;
    }
    inks_[static_cast<std::size_t>(ink)] += inked;
  }

  const Look* row(int r) const { return want.data() + cell_index(cols, r, 1); }
  // The background most cells of row r can be erased to; -1 when none.
  int blank_bg(int r) {
    learn(r);
    return blank_bg_[static_cast<std::size_t>(r - 1)];
  }
  // The same for rows `first` to `last`.
  int blank_bg(int first, int last) const {
    std::array<int, 16> n{};
    for (int r = first; r <= last; ++r) {
      const std::array<int, 16>& blanks = blanks_[static_cast<std::size_t>(r - 1)];
      for (std::size_t bg = 0; bg < n.size(); ++bg) n[bg] += blanks[bg];
    }
    const auto best = std::max_element(n.begin(), n.end());
    return *best == 0 ? -1 : static_cast<int>(best - n.begin());
  }
  // The ink most characters use.
  int common_ink() const {
    return static_cast<int>(std::max_element(inks_.begin(), inks_.end()) - inks_.begin());
  }
  // How many cells row r starts and ends with that one erase in the background of its first
  // (last) cell makes.
  int head(int r) {
    learn(r);
    return head_[static_cast<std::size_t>(r - 1)];
  }
  int tail(int r) {
    learn(r);
    return tail_[static_cast<std::size_t>(r - 1)];
  }
  // For each column of row r, the foreground of the next character from there (7 past the last).
  const std::uint8_t* fg_after(int r) {
    learn(r);
    return fg_after_.data() + cell_index(cols, r, 1);
  }
  // A bit for each cell of row r that costs a byte when it changes: one that no erase makes and
  // (with REP) no copy of the cell before.
  const std::uint64_t* counted(int r) {
    learn(r);
    return counted_.data() + static_cast<std::size_t>(r - 1) * bit_words;
  }

  const std::vector<Look> want;
  const int rows, cols;
  const std::size_t bit_words;  // the words of a row's bits, a bit for each cell
  // Room for every plan of a row, kept from row to row: the bytes and the row after each.
  static constexpr std::size_t max_plans = 12;
  std::vector<Painter> trials;
  std::vector<Look> rows_after;
  ShiftRoom shift_room;
  std::vector<std::size_t> least;
  std::vector<std::pair<int, int>> next;
  std::vector<std::uint64_t> changed;  // a bit for each changed cell, row by row
  std::vector<int> first_changed;      // the first changed column of each row; 0 when none

  // A row as one way of drawing painted it. Another way that comes to the row with the same
  // cells shown, the same pen and cursor, and the same place to go on to, paints it the same.
  struct Painted {
    int prev;  // the one painted before it on the same row; -1 for none
    std::optional<Pen> pen;
    int row, col;
    std::pair<int, int> next;
    std::size_t cells;  // in painted_cells: the row before, then after
    std::size_t out_at, out_size;
    std::optional<Pen> pen_after;
    int row_after, col_after;
  };
  const Painted* painted(int r, const Look* shown, const Painter& p, std::pair<int, int> to) const {
    for (int i = last_painted_[static_cast<std::size_t>(r - 1)]; i >= 0;) {
      const Painted& e = painted_[static_cast<std::size_t>(i)];
      if (e.row == p.row && e.col == p.col && e.next == to && e.pen == p.pen &&
          std::memcmp(painted_cells_.data() + e.cells, shown,
                      static_cast<std::size_t>(cols) * sizeof(Look)) == 0)
        return &e;
      i = e.prev;
    }
    return nullptr;
  }
  void remember(int r, const Look* before, const Painter& p, std::pair<int, int> to, const Painter& chosen,
                const Look* after) {
    int& last = last_painted_[static_cast<std::size_t>(r - 1)];
    painted_.push_back(Painted{last, p.pen, p.row, p.col, to, painted_cells_.size(), painted_out_.size(),
                               chosen.out.size(), chosen.pen, chosen.row, chosen.col});
    last = static_cast<int>(painted_.size() - 1);
    painted_cells_.insert(painted_cells_.end(), before, before + cols);
    painted_cells_.insert(painted_cells_.end(), after, after + cols);
    painted_out_ += chosen.out;
  }
  // Paints row r as remembered: the bytes, the state after and the cells.
  void repaint(const Painted& e, Painter& p, Look* shown) const {
    p.out.append(painted_out_, e.out_at, e.out_size);
    p.pen = e.pen_after;
    p.row = e.row_after;
    p.col = e.col_after;
    const Look* after = painted_cells_.data() + e.cells + cols;
    std::copy(after, after + cols, shown);
  }

 private:
  void learn(int r) {
    const auto i = static_cast<std::size_t>(r - 1);
    if (known_[i]) return;
    known_[i] = true;
    const Look* w = row(r);
    blank_bg_[i] = blank_bg(r, r);
    int head = 0, tail = 0;
    while (head < cols && erasable(w[head], w[0].bg)) ++head;
    while (tail < cols && erasable(w[cols - 1 - tail], w[cols - 1].bg)) ++tail;
    head_[i] = head;
    tail_[i] = tail;
    std::uint8_t* fg_after = fg_after_.data() + cell_index(cols, r, 1);
    std::uint64_t* counted = counted_.data() + i * bit_words;
    for (int c = cols - 1, fg = 7; c >= 0; --c) {
      const Look l = w[c];
      if (!is_blank(l)) fg = l.fg;
      fg_after[c] = static_cast<std::uint8_t>(fg);
      const bool copy = repeat_ && c > 0 && same_look(l, w[c - 1]);
      if (!erasable(l, l.bg) && !copy) counted[c / 64] |= std::uint64_t{1} << (c % 64);
    }
  }

  bool repeat_;
  std::vector<bool> known_;
  std::vector<int> blank_bg_;
  std::vector<int> head_, tail_;
  std::vector<std::uint8_t> fg_after_;
  std::vector<std::uint64_t> counted_;
  std::vector<std::array<int, 16>> blanks_;  // per row, the cells an erase in each background makes
  std::array<int, 16> inks_{};               // the characters in each foreground
  std::vector<Painted> painted_;
  std::vector<int> last_painted_;  // per row, the last of painted_ for it; -1 for none
  std::vector<Look> painted_cells_;
  std::string painted_out_;
};

// The bits set in a word. std::popcount needs an instruction this build may not assume, and
// its library fallback lies far from the rest of the start's code.
int bits_set(std::uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555ULL;
  v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
}

// Whether any of the bits `from` to before `to` is set.
bool any_bit(const std::uint64_t* bits, int from, int to) {
  while (from < to) {
    const int k = from / 64;
    const int end = std::min(to - 64 * k, 64);
    const std::uint64_t below_end = end == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << end) - 1;
    if ((bits[k] & below_end & ~std::uint64_t{0} << (from % 64)) != 0) return true;
    from = 64 * (k + 1);
  }
  return false;
}

// All rows that differ, each by the cheapest of its plans; a row's choice counts the move on to
// where the next row starts changing, or to the end position. False, with the drawing left
// unfinished, when it would cost `budget` bytes or more.
bool paint_rows(Painter& p, std::vector<Look>& shown, Frame& frame, int end_row, int end_col,
                std::size_t budget) {
  const int cols = p.cols;
  const int rows = frame.rows;
  // The changed cells of each row.
  const std::size_t words = frame.bit_words;
  std::vector<std::uint64_t>& changed = frame.changed;
  std::vector<int>& first_changed = frame.first_changed;
  changed.assign(static_cast<std::size_t>(rows) * words, 0);
  first_changed.assign(static_cast<std::size_t>(rows) + 2, 0);
  for (int r = 1; r <= rows; ++r) {
    const Look* s = shown.data() + static_cast<std::size_t>(r - 1) * cols;
    const Look* w = frame.row(r);
    std::uint64_t* bits = changed.data() + static_cast<std::size_t>(r - 1) * words;
    for (int c = 0; c < cols; c += 64) {
      std::uint64_t word = 0;  // kept apart from the cells, which bytes may alias
      for (int k = 0, n = std::min(64, cols - c); k < n; ++k)
        word |= static_cast<std::uint64_t>(!(s[c + k] == w[c + k])) << k;
      bits[c / 64] = word;
    }
    for (std::size_t k = 0; k < words && first_changed[r] == 0; ++k) {
      if (bits[k] != 0) first_changed[r] = static_cast<int>(64 * k) + std::countr_zero(bits[k]) + 1;
    }
  }
  // The least each row from r on can cost: a byte for every changed cell that no erase makes
  // (with REP, a copy of the cell before may cost nothing).
  std::vector<std::size_t>& least = frame.least;
  least.assign(static_cast<std::size_t>(rows) + 2, 0);
  for (int r = rows; r >= 1; --r) {
    std::size_t n = 0;
    if (first_changed[r] > 0) {
      const std::uint64_t* bits = changed.data() + static_cast<std::size_t>(r - 1) * words;
      const std::uint64_t* counted = frame.counted(r);
      for (std::size_t k = 0; k < words; ++k) n += static_cast<std::size_t>(bits_set(bits[k] & counted[k]));
    }
    least[r] = least[r + 1] + n;
  }
  if (p.out.size() + least[1] >= budget) return false;
  // Where the drawing goes after each row: the first changed cell of the next changed row.
  std::vector<std::pair<int, int>>& next = frame.next;
  next.assign(static_cast<std::size_t>(rows) + 1, {end_row, end_col});
  for (int r = rows - 1; r >= 1; --r)
    next[r] = first_changed[r + 1] > 0 ? std::pair{r + 1, first_changed[r + 1]} : next[r + 1];
  for (int r = 1; r <= rows; ++r) {
    // A way of drawing that cannot come in under `budget` any more is given up.
    if (p.out.size() + least[r] >= budget) return false;
    if (first_changed[r] == 0) continue;
    Look* s = shown.data() + static_cast<std::size_t>(r - 1) * cols;
    if (const Frame::Painted* done = frame.painted(r, s, p, next[r])) {
      frame.repaint(*done, p, s);
      continue;
    }
    const Look* w = frame.row(r);
    const std::uint64_t* bits = changed.data() + static_cast<std::size_t>(r - 1) * words;
    int whole = frame.blank_bg(r);
    // A row that is blank in that colour already gains nothing from being erased whole.
    if (whole >= 0 && std::all_of(s, s + cols, [whole](const Look& l) { return erasable(l, whole); }))
      whole = -1;
    const std::uint8_t* fg_after = frame.fg_after(r);
    std::size_t tried = 0, best = 0, best_size = 0;
    // Plans 0 and 1: without and with the row erased whole; 2: its text shifted sideways first.
    const RowShift shift = row_shift(s, w, cols, first_changed[r], frame.shift_room);
    const int shift_bg = std::max(whole, 0);
    // Erasing the leading or trailing blanks does nothing where none of them changed.
    const bool head_changes = any_bit(bits, 0, frame.head(r));
    const bool tail_changes = any_bit(bits, cols - frame.tail(r), cols);
    for (int i = 0; i < 3; ++i) {
      if ((i == 1 && whole < 0) || (i == 2 && shift.shift == 0)) continue;
      // Once the row is erased whole, the blanks at an end in its colour are right already.
      const bool head_right = i == 0 ? !head_changes : i == 1 && w[0].bg == whole;
      const bool tail_right = i == 0 ? !tail_changes : i == 1 && w[cols - 1].bg == whole;
      for (const bool head : {false, true}) {
        if (head && (!erasable(w[0], w[0].bg) || head_right)) continue;
        for (const bool tail : {false, true}) {
          if (tail && (!erasable(w[cols - 1], w[cols - 1].bg) || tail_right)) continue;
          Painter& trial = frame.trials[tried];
          trial.pen = p.pen;
          trial.row = p.row;
          trial.col = p.col;
          trial.out.clear();
          Look* row = frame.rows_after.data() + tried * static_cast<std::size_t>(cols);
          std::copy(s, s + cols, row);
          if (i == 2) shift_row(trial, row, w, r, shift, shift_bg, fg_after[shift.at - 1]);
          // A plan that has cost as much as the best one so far is given up.
          const std::size_t limit = tried == 0 ? SIZE_MAX : best_size;
          const bool done =
              RowPainter(trial, row, w, fg_after, r, limit).paint(RowPlan{i == 1 ? whole : -1, head, tail});
          const std::size_t size =
              trial.out.size() + move_size(trial.row, trial.col, next[r].first, next[r].second);
          if (done && (tried == 0 || size < best_size)) {
            best = tried;
            best_size = size;
          }
          ++tried;
        }
      }
    }
    const Painter& chosen = frame.trials[best];
    const Look* row = frame.rows_after.data() + best * static_cast<std::size_t>(cols);
    frame.remember(r, s, p, next[r], chosen, row);
    p.out += chosen.out;
    p.pen = chosen.pen;
    p.row = chosen.row;
    p.col = chosen.col;
    std::copy(row, row + cols, s);
  }
  return true;
}

// The terminal as it should show: the screen centred on the border colour.
std::vector<Look> terminal_view(const Screen& screen, int rows, int cols, int top, int left) {
  static const Blanks blanks;
  // A terminal of the screen's size has no border: every cell is written below.
  const bool border = rows != screen_rows || cols != screen_cols;
  std::vector<Look> want =
      border ? std::vector<Look>(static_cast<std::size_t>(rows) * cols, erased(screen.border() & 15))
             : std::vector<Look>(static_cast<std::size_t>(rows) * cols);
  for (int r = 1; r <= screen_rows; ++r) {
    Look* row = want.data() + cell_index(cols, top + r, left + 1);
    for (int c = 1; c <= screen_cols; ++c) row[c - 1] = look_of(screen.cell(r, c), blanks);
  }
  return want;
}

// The cheapest of the ways of drawing tried, with what the terminal shows after it.
class Cheapest {
 public:
  Cheapest(Frame& frame, int cursor_row, int cursor_col)
      : frame_(frame), cursor_row_(cursor_row), cursor_col_(cursor_col) {}

  // After `p` has brought the terminal to `shown`: paints every row still different and puts
  // the cursor in place; kept when it is the cheapest so far.
  void consider(Painter p, std::vector<Look> shown) {
    if (!paint_rows(p, shown, frame_, cursor_row_, cursor_col_, best_ ? best_->out.size() : SIZE_MAX)) return;
    reach_by_writing(p, frame_.row(cursor_row_), cursor_row_, cursor_col_);
    if (!best_ || p.out.size() < best_->out.size()) {
      best_ = std::move(p);
      shown_ = std::move(shown);
    }
  }

  Painter& painter() { return *best_; }
  std::vector<Look>& shown() { return shown_; }

 private:
  Frame& frame_;
  int cursor_row_, cursor_col_;
  std::optional<Painter> best_;
  std::vector<Look> shown_;
};

// Terminal rows `first` to `last` scrolled by `k` rows: up when `k` is positive, down when it is
// negative.
struct Scroll {
  int first, last, k;
};

// Sends the scroll and brings `shown` in line with it: the region, SU or SD, the region reset.
// The rows it brings in come blank in the background most of them want.
void scroll(Painter& p, std::vector<Look>& shown, const Frame& frame, const Scroll& s) {
  const int cols = frame.cols;
  const int n = std::abs(s.k);
  const int new_first = s.k > 0 ? s.last - n + 1 : s.first;
  const int bg = std::max(frame.blank_bg(new_first, new_first + n - 1), 0);
  std::string seq = "\x1b[";
  append_number(seq, s.first);
  seq += ';';
  append_number(seq, s.last);
  seq += 'r';
  append_csi(seq, n, s.k > 0 ? 'S' : 'T');
  seq += "\x1b[r";
  p.erase(seq, bg, -1);
  p.row = p.col = 1;  // setting the scrolling region puts the cursor home
  const auto at = [&](int r) { return static_cast<std::ptrdiff_t>(cell_index(cols, r, 1)); };
  const int from = s.k > 0 ? s.first + n : s.first;
  const int to = s.k > 0 ? s.first : s.first + n;
  const std::vector<Look> before(shown.begin() + at(from),
                                 shown.begin() + at(from + s.last - s.first + 1 - n));
  std::copy(before.begin(), before.end(), shown.begin() + at(to));
  std::fill(shown.begin() + at(new_first), shown.begin() + at(new_first + n), erased(bg));
}

void consider_scroll(Cheapest& best, const Painter& start, const std::vector<Look>& shown, const Frame& frame,
                     const Scroll& s) {
  Painter p = start;
  std::vector<Look> scrolled = shown;
  scroll(p, scrolled, frame, s);
  best.consider(std::move(p), std::move(scrolled));
}

// A cell as 16 bits that are equal for cells that look the same. Backgrounds 8 to 15 (only a
// border has them) share their keys with 0 to 7: that can only make the estimate of what a
// scroll keeps a little off, never what is drawn.
std::uint16_t look_key(const Look& l) {
  // From the cell's word (ch, fg, bg, blink from the lowest byte up), without a load per field.
  const auto x = std::bit_cast<std::uint32_t>(l);
  const std::uint32_t ch = x & 0xFFU;
  const std::uint32_t fg = ch == ' ' ? 0U : (x >> 8) & 15U;
  return static_cast<std::uint16_t>(ch | (x >> 8 & 0x700U) | (x >> 13 & 0x800U) | fg << 12);
}

// Rows as keys, so that a pair of rows is compared in few instructions. Rows
// that are the same are counted once.
class KeyRows {
 public:
  KeyRows(const std::vector<Look>& v, int cols, int first, int rows)
      : cols_(static_cast<std::size_t>(cols)),
        keys_(static_cast<std::size_t>(rows) * cols_),
        hashes_(static_cast<std::size_t>(rows)),
        same_as_(static_cast<std::size_t>(rows)) {
    for (int i = 0; i < rows; ++i) {
      key_row(v, first, i);
      find_same(i);
    }
  }
  // The rows of `v`, the terminal of `from` after scroll `s`: the rows it moved are taken from
  // `from`, only those it brought in are read.
  KeyRows(const KeyRows& from, const std::vector<Look>& v, int first, const Scroll& s)
      : cols_(from.cols_), keys_(from.keys_), hashes_(from.hashes_), same_as_(from.same_as_.size()) {
    const int rows = static_cast<int>(same_as_.size());
    const int n = std::abs(s.k);
    for (int i = 0; i < rows; ++i) {
      const int r = first + i;
      if (r >= s.first && r <= s.last) {
        const int was = s.k > 0 ? r + n : r - n;
        if (was >= s.first && was <= s.last) {
          const auto j = static_cast<std::size_t>(was - first);
          std::copy_n(from.keys_.data() + j * cols_, cols_,
                      keys_.data() + static_cast<std::size_t>(i) * cols_);
          hashes_[static_cast<std::size_t>(i)] = from.hashes_[j];
        } else {
          key_row(v, first, i);
        }
      }
      find_same(i);
    }
  }
  // The hash of row i's keys.
  std::uint64_t hash(int i) const { return hashes_[static_cast<std::size_t>(i)]; }
  // The first row that is the same as row i: i itself when no row before it is.
  int same_as(int i) const { return same_as_[static_cast<std::size_t>(i)]; }
  // The cells and the characters of row i of `a` that row j of `b` has.
  static void count(const KeyRows& a, int i, const KeyRows& b, int j, int& cells, int& chars) {
    const std::uint16_t* x = a.keys_.data() + static_cast<std::size_t>(i) * a.cols_;
    const std::uint16_t* y = b.keys_.data() + static_cast<std::size_t>(j) * b.cols_;
    // Four keys at a time, one in each 16-bit lane of a word: a lane's top bit tells.
    constexpr std::uint64_t low = 0x7FFF7FFF7FFF7FFFULL;
    constexpr std::uint64_t spaces = 0x0020002000200020ULL, chars_of = 0x00FF00FF00FF00FFULL;
    const auto zero_lanes = [](std::uint64_t v) { return ~(((v & low) + low) | v) & ~low; };
    std::uint64_t n4 = 0, m4 = 0;  // per lane, the cells and characters counted
    std::size_t c = 0;
    for (; c + 4 <= a.cols_; c += 4) {
      std::uint64_t xs = 0, ys = 0;
      std::memcpy(&xs, x + c, sizeof xs);
      std::memcpy(&ys, y + c, sizeof ys);
      const std::uint64_t equal = zero_lanes(xs ^ ys);
      const std::uint64_t blank = zero_lanes((xs ^ spaces) & chars_of);
      n4 += equal >> 15;
      m4 += (equal & ~blank) >> 15;
    }
    // The lanes added up in the top one.
    constexpr std::uint64_t add_lanes = 0x0001000100010001ULL;
    int n = static_cast<int>((n4 * add_lanes) >> 48), m = static_cast<int>((m4 * add_lanes) >> 48);
    for (; c < a.cols_; ++c) {
      const bool equal = x[c] == y[c];
      n += equal;
      m += equal && (x[c] & 0xFF) != ' ';
    }
    cells = n;
    chars = m;
  }

 private:
  // Row i: the keys of terminal row first + i of `v`, and their hash.
  void key_row(const std::vector<Look>& v, int first, int i) {
    const Look* row = v.data() + cell_index(static_cast<int>(cols_), first + i, 1);
    std::uint16_t* keys = keys_.data() + static_cast<std::size_t>(i) * cols_;
    std::uint64_t h = 0;
    for (std::size_t c = 0; c < cols_; ++c) {
      keys[c] = look_key(row[c]);
      h = (h ^ keys[c]) * 0x9E3779B97F4A7C15ULL;
    }
    hashes_[static_cast<std::size_t>(i)] = h;
  }
  void find_same(int i) {
    const std::uint16_t* keys = keys_.data() + static_cast<std::size_t>(i) * cols_;
    const std::uint64_t h = hashes_[static_cast<std::size_t>(i)];
    int same = i;
    for (int j = 0; j < i && same == i; ++j) {
      if (hashes_[static_cast<std::size_t>(j)] == h && same_as_[static_cast<std::size_t>(j)] == j &&
          std::equal(keys, keys + cols_, keys_.data() + static_cast<std::size_t>(j) * cols_))
        same = j;
    }
    same_as_[static_cast<std::size_t>(i)] = same;
  }

  std::size_t cols_;
  std::vector<std::uint16_t> keys_;
  std::vector<std::uint64_t> hashes_;
  std::vector<int> same_as_;
};

// The wanted rows as moved_parts compares them, with the cells of each that a row brought in
// blank has.
struct WantedRows {
  WantedRows(Frame& frame, int first, int rows) : keys(frame.want, frame.cols, first, rows) {
    for (int i = 0; i < rows; ++i) {
      const Look* w = frame.row(first + i);
      const Look b = erased(std::max(frame.blank_bg(first + i), 0));
      int n = 0;
      for (int c = 0; c < frame.cols; ++c) n += w[c] == b;
      blanks.push_back(n);
    }
  }
  KeyRows keys;
  std::vector<int> blanks;
};

// How far the 24 rows from terminal row `first` have moved up from `shown` to `want`: the
// distance that matches the most rows, when that beats not moving; else 0. `want_rows` and
// `shown_rows` are the same rows as keys: rows whose keys differ cannot be the same.
int scroll_distance(const std::vector<Look>& want, const std::vector<Look>& shown, int cols, int first,
                    const KeyRows& want_rows, const KeyRows& shown_rows) {
  const auto row_equal = [&](int wr, int sr) {
    if (want_rows.hash(wr - first) != shown_rows.hash(sr - first)) return false;
    const auto w = want.begin() + static_cast<std::ptrdiff_t>(cell_index(cols, wr, 1));
    return std::equal(w, w + cols, shown.begin() + static_cast<std::ptrdiff_t>(cell_index(cols, sr, 1)));
  };
  int best_k = 0, best_matches = 0;
  for (int i = 0; i < scroll_rows; ++i) best_matches += row_equal(first + i, first + i);
  const int unmoved = best_matches;
  for (int k = 1; k < scroll_rows; ++k) {
    int matches = 0;
    for (int i = 0; i + k < scroll_rows; ++i) matches += row_equal(first + i, first + i + k);
    if (matches > best_matches) {
      best_matches = matches;
      best_k = k;
    }
  }
  return best_matches > unmoved ? best_k : 0;
}

// Parts of the `rows` rows from terminal row `first` that have moved up or down between `shown`
// and `want`: the part whose scroll leaves the most characters right, and the one that leaves the
// most cells right (blanks are cheap to make, but many of them still cost); each only when it
// leaves more than a scroll costs, at most `limit` of them.
std::vector<Scroll> moved_parts(const WantedRows& want, const KeyRows& s_rows, int first, int rows,
                                std::size_t limit) {
  const auto n_rows = static_cast<std::size_t>(rows);
  const KeyRows& w_rows = want.keys;
  const std::vector<int>& blanks = want.blanks;
  // same[m][i * rows + j]: the characters (m 0) or cells (m 1) of wanted row i that shown row j
  // has already.
  std::array<std::vector<int>, 2> same{std::vector<int>(n_rows * n_rows), std::vector<int>(n_rows * n_rows)};
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) * n_rows + static_cast<std::size_t>(j);
      // A pair of rows the same as one counted before (which comes earlier in this order).
      const int si = w_rows.same_as(i), sj = s_rows.same_as(j);
      if (si != i || sj != j) {
        const std::size_t from = static_cast<std::size_t>(si) * n_rows + static_cast<std::size_t>(sj);
        same[0][at] = same[0][from];
        same[1][at] = same[1][from];
        continue;
      }
      int cells = 0, chars = 0;
      KeyRows::count(w_rows, i, s_rows, j, cells, chars);
      same[0][at] = chars;
      same[1][at] = cells;
    }
  }
  std::vector<Scroll> out;
  std::vector<int> moved(n_rows + 1), fresh(n_rows + 1);
  for (std::size_t m = 0; m < 2 && out.size() < limit; ++m) {
    const std::vector<int>& sm = same[m];
    for (std::size_t i = 0; i < n_rows; ++i)
      fresh[i + 1] = fresh[i] + (m == 1 ? blanks[i] : 0) - sm[i * n_rows + i];
    // The most that rows brought in blank can gain, every one of them that gains at all.
    int fresh_gain = 0;
    for (std::size_t i = 0; i < n_rows; ++i) fresh_gain += std::max(fresh[i + 1] - fresh[i], 0);
    Scroll found{0, 0, 0};
    int found_gain = 12;
    for (int k = 1; k < rows; ++k) {
      for (const int dir : {1, -1}) {
        // Prefix sums of what each row gains by taking the row k away from it.
        int moved_gain = 0;
        for (int i = 0; i < rows; ++i) {
          const int j = i + dir * k;
          const std::size_t ii = static_cast<std::size_t>(i) * n_rows;
          const int d = j >= 0 && j < rows ? sm[ii + static_cast<std::size_t>(j)] - sm[ii + i] : 0;
          moved[i + 1] = moved[i] + d;
          moved_gain += std::max(d, 0);
        }
        // No part moved this far gains more than all the rows that gain, moved or brought in.
        if (moved_gain + fresh_gain <= found_gain) continue;
        // Up: rows t to b-k take the rows below, b-k+1 to b come blank; down the other way. For
        // each last row b, the best first row t (at most b-k) is the one with the least cost
        // before it, kept as the minimum so far.
        int least = 0, least_t = 0;
        for (int b = k; b < rows; ++b) {
          const int t = b - k;
          const int cost = dir > 0 ? moved[t] : moved[t + k] - fresh[t + k] + fresh[t];
          if (t == 0 || cost < least) {
            least = cost;
            least_t = t;
          }
          const int gain =
              dir > 0 ? moved[b - k + 1] + fresh[b + 1] - fresh[b - k + 1] - least : moved[b + 1] - least;
          if (gain > found_gain) {
            found = {first + least_t, first + b, dir * k};
            found_gain = gain;
          }
        }
      }
    }
    const bool known =
        !out.empty() && out[0].first == found.first && out[0].last == found.last && out[0].k == found.k;
    if (found.k != 0 && !known) out.push_back(found);
  }
  return out;
}

// The whole terminal cleared first, in the background most cells want and with the ink most
// characters use.
void consider_clear(Cheapest& best, const Painter& start, const Frame& frame) {
  const int bg = std::max(frame.blank_bg(1, frame.rows), 0);
  Painter p = start;
  p.erase("\x1b[2J", bg, frame.common_ink());
  best.consider(std::move(p), std::vector<Look>(frame.want.size(), erased(bg)));
}

// Lines wrapped to at most `width` characters: whole phrases where they fit, else words, else pieces.
class Wrapper {
 public:
  explicit Wrapper(int width) : width_(static_cast<std::size_t>(std::max(width, 1))) {}

  void add_phrase(std::string_view phrase) {
    if (phrase.size() <= width_) return append(phrase);
    while (!phrase.empty()) {
      const std::size_t space = std::min(phrase.find(' '), phrase.size());
      add_word(phrase.substr(0, space));
      phrase.remove_prefix(std::min(space + 1, phrase.size()));
    }
  }

  std::vector<std::string> lines() {
    if (!line_.empty()) lines_.push_back(line_);
    line_.clear();
    return lines_;
  }

 private:
  bool fits(std::string_view text) const {
    return line_.empty() ? text.size() <= width_ : line_.size() + 1 + text.size() <= width_;
  }
  void append(std::string_view text) {
    if (!fits(text)) {
      lines_.push_back(line_);
      line_.clear();
    }
    if (!line_.empty()) line_ += ' ';
    line_ += text;
  }
  void add_word(std::string_view word) {
    if (word.size() <= width_) return append(word);
    for (; !word.empty(); word.remove_prefix(std::min(width_, word.size()))) append(word.substr(0, width_));
  }

  std::size_t width_;
  std::string line_;
  std::vector<std::string> lines_;
};

}  // namespace

std::string Renderer::render(const Screen& screen, int term_rows, int term_cols) {
  std::string out;
  if (term_rows < screen_rows || term_cols < screen_cols) {
    if (!valid_ || !notice_ || term_rows != rows_ || term_cols != cols_)
      render_notice(out, term_rows, term_cols);
    bytes_sent_ += out.size();
    return out;
  }

  const bool full = !valid_ || notice_ || term_rows != rows_ || term_cols != cols_;
  if (full) {
    out += setup_modes;
    forget(term_rows, term_cols);
  }
  Frame frame(terminal_view(screen, rows_, cols_, top_, left_), rows_, cols_, repeat_);
  const std::vector<Look>& want = frame.want;
  const int cursor_row = top_ + std::clamp(screen.row(), 1, screen_rows);
  const int cursor_col =
      left_ + std::clamp(screen.col(), 1, screen_cols);  // a pending wrap shows at column 80

  const Painter start{cols_, pen_, cursor_row_, cursor_col_, {}, repeat_};
  Cheapest best(frame, cursor_row, cursor_col);
  // The rows as keys, for the searches for moved rows.
  std::optional<WantedRows> wanted;
  std::optional<KeyRows> shown_rows;
  if (!full) {
    wanted.emplace(frame, top_ + 1, screen_rows);
    shown_rows.emplace(shown_, cols_, top_ + 1, screen_rows);
    if (const int k = scroll_distance(want, shown_, cols_, top_ + 1, wanted->keys, *shown_rows); k > 0)
      consider_scroll(best, start, shown_, frame, Scroll{top_ + 1, top_ + scroll_rows, k});
    best.consider(start, shown_);
  }
  // Clearing first; in a larger terminal only when its contents are unknown, so that a border
  // that shows is never wiped.
  if (full || (rows_ == screen_rows && cols_ == screen_cols)) consider_clear(best, start, frame);
  // Parts of the screen moved up or down: scrolled in the terminal, one part or two.
  if (!full) {
    const std::vector<Scroll> parts = moved_parts(*wanted, *shown_rows, top_ + 1, screen_rows, 2);
    for (const Scroll& s : parts) consider_scroll(best, start, shown_, frame, s);
    if (!parts.empty()) {
      // A second part that moved, once the first is in its place.
      Painter p = start;
      std::vector<Look> scrolled = shown_;
      scroll(p, scrolled, frame, parts.front());
      const KeyRows scrolled_rows(*shown_rows, scrolled, top_ + 1, parts.front());
      const std::vector<Scroll> more = moved_parts(*wanted, scrolled_rows, top_ + 1, screen_rows, 1);
      if (!more.empty()) consider_scroll(best, p, scrolled, frame, more.front());
    }
  }

  const Painter& drawn = best.painter();
  out += drawn.out;
  pen_ = drawn.pen;
  cursor_row_ = drawn.row;
  cursor_col_ = drawn.col;
  shown_ = std::move(best.shown());
  valid_ = true;
  notice_ = false;
  bytes_sent_ += out.size();
  return out;
}

void Renderer::forget(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  top_ = (rows_ - screen_rows) / 2;
  left_ = (cols_ - screen_cols) / 2;
  shown_.assign(static_cast<std::size_t>(rows_) * cols_, Look{' ', 0, 0, false});
  pen_.reset();
  cursor_row_ = cursor_col_ = 0;
}

void Renderer::render_notice(std::string& out, int rows, int cols) {
  out += setup_modes;
  out += "\x1b[0m\x1b[2J";
  pen_.reset();
  if (rows > 0 && cols > 0) {
    Wrapper wrapper(cols);
    wrapper.add_phrase("FAIRWICK needs a terminal of at least 80 x 25 characters;");
    wrapper.add_phrase("this one is " + std::to_string(cols) + " x " + std::to_string(rows) + ".");
    wrapper.add_phrase("Please enlarge it.");
    const std::vector<std::string> lines = wrapper.lines();
    const int count = static_cast<int>(lines.size());
    const int first = count < rows ? (rows - count) / 2 + 1 : 1;
    for (int i = 0; i < count && first + i <= rows; ++i) {
      const int len = static_cast<int>(lines[i].size());
      append_move(out, 0, 0, first + i, (cols - len) / 2 + 1);
      out += lines[i];
    }
  }
  cursor_row_ = cursor_col_ = 0;
  rows_ = rows;
  cols_ = cols;
  valid_ = true;
  notice_ = true;
}

}  // namespace fairwick::console
