// Screen-to-terminal rendering: a copy of what the terminal shows, the cursor and SGR state
// last sent, and per frame and per row the cheapest of a few ways to bring the terminal in
// line: writing the changed cells, erasing (to the end or start of a row, a run of blanks, the
// whole row or screen) in the right colour, or scrolling rows 1 to 24 first.
#include "console/renderer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "console/cp437.hpp"

namespace fairwick::console {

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
// A cell that an erase in background `bg` produces.
bool erasable(const Look& l, int bg) { return l.ch == ' ' && !l.blink && l.bg == bg; }

Look look_of(const Cell& cell) {
  const bool blink = (cell.fg & 16) != 0;
  if (cp437_to_utf8(cell.ch) == " ") {
    return Look{' ', static_cast<std::uint8_t>(cell.fg & 15), static_cast<std::uint8_t>(cell.bg & 15), blink};
  }
  return Look{cell.ch, static_cast<std::uint8_t>(cell.fg & 15), static_cast<std::uint8_t>(cell.bg & 15),
              blink};
}

int fg_code(int fg) { return fg < 8 ? 30 + ansi_colour[fg] : 90 + ansi_colour[fg - 8]; }
int bg_code(int bg) { return bg < 8 ? 40 + ansi_colour[bg] : 100 + ansi_colour[bg - 8]; }

// The cheapest way from one cursor position to another (row or column 0: unknown): CUP, or a
// vertical move (LF, CUD, CUU, VPA) with a horizontal one (CR, CUF, CUB, BS, CHA). Writes it to
// `out` when given; returns its size.
std::size_t move(std::string* out, int r0, int c0, int r, int c) {
  const int cup = 3 + digits(r) + (c != 1 ? 1 + digits(c) : 0);
  enum class V { none, lf, down, up, vpa } v = V::none;
  enum class H { none, cha, cr, right, left, bs } h = H::none;
  int vertical = 0, horizontal = 0;
  const bool known = r0 > 0 && c0 > 0;
  if (known && r != r0) {
    const int vpa = 3 + digits(r);
    if (r > r0) {
      const int n = r - r0;
      v = n <= 3 ? V::lf : V::down;
      vertical = n <= 3 ? n : csi_size(n);
    } else {
      v = V::up;
      vertical = csi_size(r0 - r);
    }
    if (vpa < vertical) {
      v = V::vpa;
      vertical = vpa;
    }
  }
  if (known && c != c0) {
    h = H::cha;
    horizontal = 3 + digits(c);
    const int from_start = 1 + (c > 1 ? csi_size(c - 1) : 0);
    if (from_start < horizontal) {
      h = H::cr;
      horizontal = from_start;
    }
    const int relative = c > c0 ? csi_size(c - c0) : c0 - c <= 3 ? c0 - c : csi_size(c0 - c);
    if (relative < horizontal) {
      h = c > c0 ? H::right : c0 - c <= 3 ? H::bs : H::left;
      horizontal = relative;
    }
  }
  const bool use_cup = !known || cup <= vertical + horizontal;
  if (out == nullptr) return static_cast<std::size_t>(use_cup ? cup : vertical + horizontal);
  if (use_cup) {
    *out += "\x1b[";
    append_number(*out, r);
    if (c != 1) {
      *out += ';';
      append_number(*out, c);
    }
    *out += 'H';
    return static_cast<std::size_t>(cup);
  }
  switch (v) {
    case V::none:
      break;
    case V::lf:
      out->append(static_cast<std::size_t>(r - r0), '\n');
      break;
    case V::down:
      append_csi(*out, r - r0, 'B');
      break;
    case V::up:
      append_csi(*out, r0 - r, 'A');
      break;
    case V::vpa:
      *out += "\x1b[";
      append_number(*out, r);
      *out += 'd';
      break;
  }
  switch (h) {
    case H::none:
      break;
    case H::cha:
      *out += "\x1b[";
      append_number(*out, c);
      *out += 'G';
      break;
    case H::cr:
      *out += '\r';
      if (c > 1) append_csi(*out, c - 1, 'C');
      break;
    case H::right:
      append_csi(*out, c - c0, 'C');
      break;
    case H::left:
      append_csi(*out, c0 - c, 'D');
      break;
    case H::bs:
      out->append(static_cast<std::size_t>(c0 - c), '\b');
      break;
  }
  return static_cast<std::size_t>(vertical) + static_cast<std::size_t>(horizontal);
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
  // the pen's blinking too, so that is off.
  void erase(std::string_view seq, int bg, int fg_hint) {
    need(-1, bg, 0, fg_hint);
    out += seq;
  }
};

// How a row is drawn: optionally erased whole first, then erased from its start to the last
// changed blank of its leading blanks, and from the first changed blank of its trailing ones.
struct RowPlan {
  int whole_bg = -1;
  bool head = false;
  bool tail = false;
};

// Brings terminal row `r` from `shown` to `want` along `plan`; `shown` is updated. `fg_after`
// holds for each column the foreground of the next character from there, for a pen chosen at a
// blank.
void paint_row(Painter& p, Look* shown, const Look* want, const int* fg_after, int r, const RowPlan& plan) {
  const int cols = p.cols;
  auto changed = [&](int c) { return !(shown[c - 1] == want[c - 1]); };

  if (plan.whole_bg >= 0) {
    const Look blank = erased(plan.whole_bg);
    int first = 0;
    for (int c = 1; c <= cols && first == 0; ++c) {
      if (!(want[c - 1] == blank)) first = c;
    }
    if (first == 0) first = p.row > 0 && p.col > 0 ? p.col : 1;
    p.move_to(r, first);
    p.erase("\x1b[2K", plan.whole_bg, fg_after[0]);
    std::fill(shown, shown + cols, blank);
  }

  int lo = 1;
  if (plan.head && erasable(want[0], want[0].bg)) {
    const int bg = want[0].bg;
    int last = 0;
    for (int c = 1; c <= cols && erasable(want[c - 1], bg); ++c) {
      if (changed(c)) last = c;
    }
    if (last > 0) {
      p.move_to(r, last);
      p.erase("\x1b[1K", bg, fg_after[last - 1]);
      std::fill(shown, shown + last, erased(bg));
      lo = last + 1;
    }
  }

  int tail_from = cols + 1;
  int tail_bg = -1;
  if (plan.tail && erasable(want[cols - 1], want[cols - 1].bg)) {
    tail_bg = want[cols - 1].bg;
    int start = cols;
    while (start > lo && erasable(want[start - 2], tail_bg)) --start;
    for (int c = start; c <= cols; ++c) {
      if (changed(c)) {
        tail_from = c;
        break;
      }
    }
  }

  // Gets to column c of this row by writing again the unchanged cells on the way, where that is
  // shorter than a cursor move and needs no colour change.
  auto reach = [&](int c) {
    if (p.row == r && p.col > 0 && p.col < c && c - p.col < 8) {
      std::size_t size = 0;
      bool ok = true;
      for (int g = p.col; g < c && ok; ++g) {
        ok = p.writes(want[g - 1]);
        size += cp437_to_utf8(want[g - 1].ch).size();
      }
      if (ok && size < move_size(p.row, p.col, r, c)) {
        for (int g = p.col; g < c; ++g) p.out += cp437_to_utf8(want[g - 1].ch);
        p.col = c;
        return;
      }
    }
    p.move_to(r, c);
  };

  int c = lo;
  while (c < tail_from) {
    if (!changed(c)) {
      ++c;
      continue;
    }
    const Look& w = want[c - 1];
    if (erasable(w, w.bg)) {
      // A run of changed blanks: erased with ECH where that is cheaper than writing spaces.
      int last = c;
      int j = c;
      for (; j < tail_from && erasable(want[j - 1], w.bg); ++j) {
        if (changed(j)) last = j;
      }
      const int n = last - c + 1;
      if (n > 3) {
        int next = 0;
        for (int k = last + 1; k <= cols && next == 0; ++k) {
          if (changed(k)) next = k;
        }
        auto ech = static_cast<std::size_t>(csi_size(n));
        auto spaces = static_cast<std::size_t>(n);
        if (next > 0) {
          ech += move_size(r, c, r, next);
          spaces += move_size(r, std::min(last + 1, cols), r, next);
        }
        reach(c);
        if (ech < spaces) {
          std::string seq;
          append_csi(seq, n, 'X');
          p.erase(seq, w.bg, fg_after[c - 1]);
        } else {
          for (int k = c; k <= last; ++k) {
            if (changed(k) || !p.pen || p.pen->bg != w.bg || p.pen->blink) {
              p.put(want[k - 1]);
            } else {
              p.out += ' ';  // shown already; any foreground keeps it so
              if (p.col < cols) ++p.col;
            }
          }
        }
        std::fill(shown + c - 1, shown + last, erased(w.bg));
        c = last + 1;
        continue;
      }
    }
    reach(c);
    p.put(w);
    shown[c - 1] = w;
    ++c;
  }

  if (tail_from <= cols) {
    p.move_to(r, tail_from);
    p.erase("\x1b[K", tail_bg, 7);
    std::fill(shown + tail_from - 1, shown + cols, erased(tail_bg));
  }
}

// The background most cells of `cells` can be erased to; -1 when none.
int common_blank_bg(const Look* cells, std::size_t count) {
  std::array<int, 16> n{};
  for (std::size_t i = 0; i < count; ++i) {
    if (erasable(cells[i], cells[i].bg)) ++n[cells[i].bg];
  }
  const auto best = std::max_element(n.begin(), n.end());
  return *best == 0 ? -1 : static_cast<int>(best - n.begin());
}

// All rows that differ, each by the cheapest of its plans; a row's choice counts the move on to
// where the next row starts changing, or to the end position.
void paint_rows(Painter& p, std::vector<Look>& shown, const std::vector<Look>& want, int rows, int end_row,
                int end_col) {
  const int cols = p.cols;
  // Where the drawing goes after each row: the first changed cell of the next changed row.
  std::vector<std::pair<int, int>> next(static_cast<std::size_t>(rows) + 1, {end_row, end_col});
  for (int r = rows - 1; r >= 1; --r) {
    next[r] = next[r + 1];
    const std::size_t base = static_cast<std::size_t>(r) * cols;
    for (int c = 1; c <= cols; ++c) {
      if (!(shown[base + c - 1] == want[base + c - 1])) {
        next[r] = {r + 1, c};
        break;
      }
    }
  }
  std::vector<Look> row_copy(static_cast<std::size_t>(cols));
  std::vector<Look> best_row(static_cast<std::size_t>(cols));
  std::vector<int> fg_after(static_cast<std::size_t>(cols));
  for (int r = 1; r <= rows; ++r) {
    Look* s = shown.data() + static_cast<std::size_t>(r - 1) * cols;
    const Look* w = want.data() + static_cast<std::size_t>(r - 1) * cols;
    if (std::equal(s, s + cols, w)) continue;
    const int whole = common_blank_bg(w, static_cast<std::size_t>(cols));
    for (int c = cols, fg = 7; c >= 1; --c) {
      if (!is_blank(w[c - 1])) fg = w[c - 1].fg;
      fg_after[c - 1] = fg;
    }
    std::optional<Painter> best;
    std::size_t best_size = 0;
    const int plans = whole >= 0 ? 2 : 1;
    for (int i = 0; i < plans; ++i) {
      for (const bool head : {false, true}) {
        if (head && !erasable(w[0], w[0].bg)) continue;
        for (const bool tail : {false, true}) {
          if (tail && !erasable(w[cols - 1], w[cols - 1].bg)) continue;
          Painter trial{p.cols, p.pen, p.row, p.col, {}};
          std::copy(s, s + cols, row_copy.begin());
          paint_row(trial, row_copy.data(), w, fg_after.data(), r, RowPlan{i == 0 ? -1 : whole, head, tail});
          const std::size_t size =
              trial.out.size() + move_size(trial.row, trial.col, next[r].first, next[r].second);
          if (!best || size < best_size) {
            best = std::move(trial);
            best_size = size;
            best_row = row_copy;
          }
        }
      }
    }
    p.out += best->out;
    p.pen = best->pen;
    p.row = best->row;
    p.col = best->col;
    std::copy(best_row.begin(), best_row.end(), s);
  }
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
    rows_ = term_rows;
    cols_ = term_cols;
    top_ = (rows_ - screen_rows) / 2;
    left_ = (cols_ - screen_cols) / 2;
    shown_.assign(static_cast<std::size_t>(rows_) * cols_, Look{});
    pen_.reset();
    cursor_row_ = cursor_col_ = 0;
  }
  const auto at = [this](int r, int c) { return static_cast<std::size_t>(r - 1) * cols_ + (c - 1); };

  // The terminal as it should show: the screen on the border colour.
  std::vector<Look> want(static_cast<std::size_t>(rows_) * cols_, erased(screen.border() & 15));
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_cols; ++c) want[at(top_ + r, left_ + c)] = look_of(screen.cell(r, c));
  }
  const int cursor_row = top_ + std::clamp(screen.row(), 1, screen_rows);
  const int cursor_col =
      left_ + std::clamp(screen.col(), 1, screen_cols);  // a pending wrap shows at column 80

  const Painter start{cols_, pen_, cursor_row_, cursor_col_, {}};
  std::optional<Painter> best;
  std::vector<Look> best_shown;
  auto finish = [&](Painter& p, std::vector<Look>& shown) {
    if (best) {
      // Every changed cell that no erase can make costs at least a byte.
      std::size_t least = p.out.size();
      for (std::size_t i = 0; i < want.size(); ++i)
        least += !(shown[i] == want[i]) && !erasable(want[i], want[i].bg);
      if (least >= best->out.size()) return;
    }
    paint_rows(p, shown, want, rows_, cursor_row, cursor_col);
    p.move_to(cursor_row, cursor_col);
    if (!best || p.out.size() < best->out.size()) {
      best = std::move(p);
      best_shown = std::move(shown);
    }
  };

  // Rows 1 to 24 moved up: scrolled in the terminal, so that only the new rows are sent.
  if (!full) {
    const int first = top_ + 1;
    const auto row_equal = [&](int wr, int sr) {
      return std::equal(want.begin() + at(wr, 1), want.begin() + at(wr, 1) + cols_,
                        shown_.begin() + at(sr, 1));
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
    if (best_k > 0 && best_matches > unmoved) {
      const int last = first + scroll_rows - 1;
      const int new_rows = last - best_k + 1;
      const int bg =
          std::max(common_blank_bg(want.data() + at(new_rows, 1), at(last + 1, 1) - at(new_rows, 1)), 0);
      Painter p = start;
      std::string seq = "\x1b[";
      append_number(seq, first);
      seq += ';';
      append_number(seq, last);
      seq += 'r';
      append_csi(seq, best_k, 'S');
      seq += "\x1b[r";
      p.erase(seq, bg, 7);
      p.row = p.col = 1;  // setting the scrolling region puts the cursor home
      std::vector<Look> shown = shown_;
      std::copy(shown_.begin() + at(first + best_k, 1), shown_.begin() + at(last + 1, 1),
                shown.begin() + at(first, 1));
      std::fill(shown.begin() + at(new_rows, 1), shown.begin() + at(last + 1, 1), erased(bg));
      finish(p, shown);
    }
  }

  if (!full) {
    Painter p = start;
    std::vector<Look> shown = shown_;
    finish(p, shown);
  }

  // Clearing first; in a larger terminal only when its contents are unknown, so that a border
  // that shows is never wiped.
  if (full || (rows_ == screen_rows && cols_ == screen_cols)) {
    const int bg = std::max(common_blank_bg(want.data(), want.size()), 0);
    std::array<int, 16> inks{};
    for (const Look& l : want) inks[l.fg] += !is_blank(l);
    Painter p = start;
    p.erase("\x1b[2J", bg, static_cast<int>(std::max_element(inks.begin(), inks.end()) - inks.begin()));
    std::vector<Look> shown(want.size(), erased(bg));
    finish(p, shown);
  }

  out += best->out;
  pen_ = best->pen;
  cursor_row_ = best->row;
  cursor_col_ = best->col;
  shown_ = std::move(best_shown);
  valid_ = true;
  notice_ = false;
  bytes_sent_ += out.size();
  return out;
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
