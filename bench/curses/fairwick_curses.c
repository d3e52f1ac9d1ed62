/* The yardstick for what FAIRWICK sends to a terminal: a plain ncurses program that shows the
 * same screens. It reads screens from a file (each 25 x 80 cells of a code point, a foreground
 * and a background in console colours 0 to 15, a blink flag, then the cursor row and column) and
 *
 *   --frames FILE [--idlok] [--default-colours] [--c-locale]
 *                            draws each screen over the one before and writes, after each one,
 *                            the marker ESC _ F ESC \ (a string every terminal ignores) so that
 *                            the bytes of each change can be told apart; with --default-colours
 *                            black backgrounds and white ink are the terminal's default colours,
 *                            with --c-locale the program keeps the C locale (where ncurses
 *                            repeats a character with REP), which shows only ASCII right;
 *   --start FILE LEAGUE      starts as FAIRWICK does: reads the league file, shows the first
 *                            screen until a key or 3 seconds, then the second until a key.
 */
#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { rows = 25, cols = 80, cell_bytes = 7, frame_bytes = rows * cols * cell_bytes + 2 };

static const short ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

static short ansi_colour(int colour) { return (short)(ansi[colour & 7] + (colour & 8)); }
static short pair_of(int fg, int bg) { return (short)(1 + (fg & 15) * 16 + (bg & 15)); }

static unsigned char* read_file(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  if (f == NULL) return NULL;
  size_t cap = 1 << 16, n = 0;
  unsigned char* data = malloc(cap);
  for (size_t got; data != NULL && (got = fread(data + n, 1, cap - n, f)) > 0;) {
    n += got;
    if (n == cap) data = realloc(data, cap *= 2);
  }
  fclose(f);
  *size = n;
  return data;
}

static int c_locale = 0;

static void start_curses(int idlok_on, int default_colours) {
  if (!c_locale) setlocale(LC_ALL, "C.UTF-8");
  initscr();
  cbreak();
  noecho();
  nonl();
  typeahead(-1); /* every update is sent whole */
  keypad(stdscr, TRUE);
  idlok(stdscr, idlok_on ? TRUE : FALSE);
  start_color();
  if (default_colours) use_default_colors();
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      const short f = default_colours && fg == 7 ? -1 : ansi_colour(fg);
      const short b = default_colours && bg == 0 ? -1 : ansi_colour(bg);
      init_pair(pair_of(fg, bg), f, b);
    }
  }
}

static void draw(const unsigned char* frame) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const unsigned char* cell = frame + ((size_t)r * cols + (size_t)c) * cell_bytes;
      const unsigned code = (unsigned)(cell[0] | cell[1] << 8 | cell[2] << 16);
      const short pair = pair_of(cell[4], cell[5]);
      const attr_t attr = cell[6] ? A_BLINK : A_NORMAL;
      if (c_locale) {
        mvaddch(r, c, (code < 128 ? code : '?') | attr | COLOR_PAIR(pair));
        continue;
      }
      wchar_t wch[2] = {(wchar_t)code, 0};
      cchar_t cc;
      setcchar(&cc, wch, attr, pair, NULL);
      mvadd_wch(r, c, &cc);
    }
  }
  const unsigned char* cursor = frame + (size_t)rows * cols * cell_bytes;
  move(cursor[0] - 1, cursor[1] - 1);
  refresh();
}

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "--frames") == 0) {
    size_t size = 0;
    unsigned char* frames = read_file(argv[2], &size);
    if (frames == NULL) return 1;
    int idlok_on = 0, default_colours = 0;
    for (int i = 3; i < argc; ++i) {
      idlok_on |= strcmp(argv[i], "--idlok") == 0;
      default_colours |= strcmp(argv[i], "--default-colours") == 0;
      c_locale |= strcmp(argv[i], "--c-locale") == 0;
    }
    start_curses(idlok_on, default_colours);
    for (size_t at = 0; at + frame_bytes <= size; at += frame_bytes) {
      draw(frames + at);
      if (write(1, "\x1b_F\x1b\\", 5) != 5) return 1;
    }
    endwin();
    free(frames);
    return 0;
  }
  if (argc >= 4 && strcmp(argv[1], "--start") == 0) {
    size_t size = 0, league_size = 0;
    unsigned char* frames = read_file(argv[2], &size);
    unsigned char* league = read_file(argv[3], &league_size);
    if (frames == NULL || size < 2 * (size_t)frame_bytes || league == NULL) return 1;
    start_curses(1, 0);
    draw(frames);
    timeout(3000);
    getch();
    draw(frames + frame_bytes);
    timeout(-1);
    getch();
    endwin();
    free(league);
    free(frames);
    return 0;
  }
  fputs(
      "usage: fairwick_curses --frames FILE [--idlok] [--default-colours] [--c-locale] | --start FILE "
      "LEAGUE\n",
      stderr);
  return 2;
}
