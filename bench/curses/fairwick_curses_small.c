/* The smallest yardstick for FAIRWICK's start: an ncurses program that does only what a start
 * to the main menu needs. It reads the league file whole, sets up its two colours, shows the
 * title until a key or 3 seconds, then the main menu until a key, and ends. Both screens are
 * plain ASCII, so it keeps the C locale, as FAIRWICK does.
 *
 *   fairwick_curses_small LEAGUE
 */
#include <curses.h>
#include <stdio.h>
#include <stdlib.h>

enum { normal = 1, banner = 2 };

/* One piece of text at its row and column (1-based), in its colours. */
struct text {
  short row, col, pair;
  const char* s;
};

static const struct text title[] = {
    {4, 27, banner, " FAIRWICK "},
    {6, 32, banner, " VERSION 1.4 "},
    {12, 27, banner, " PLEASE WAIT LOADING DATA "},
};

static const struct text menu[] = {
    {1, 32, normal, "***************"},
    {2, 24, banner, " FAIRWICK "},
    {3, 32, normal, "***************"},
    {4, 25, normal, "THIS SYSTEM HANDLES 100 PLAYERS"},
    {5, 20, normal, "****************************************"},
    {7, 30, banner, "  DO YOU WANT TO ?"},
    {9, 26, normal, "1) START A NEW LEAGUE AND PLAYER LIST"},
    {10, 26, normal, "2) SEARCH FOR A PLAYER"},
    {11, 26, normal, "3) CHECK PLAYER LISTING"},
    {12, 26, normal, "4) ADD A NEW PLAYER TO LIST"},
    {13, 26, normal, "5) ADD NEW SCORE TO PLAYER"},
    {14, 26, normal, "6) AUXILIARY INPUTS"},
    {15, 26, normal, "7) CHECK TEAM LISTING"},
    {16, 26, banner, "8) UPDATE ALL HANDICAPS"},
    {17, 26, normal, "C) CHECK LOWEST NET SCORES"},
    {18, 26, normal, "P) PRINTING ROUTINES"},
    {19, 26, normal, "S) SET-UP UTILITIES"},
    {20, 26, normal, "X) EXIT ROUTINE"},
    {23, 30, banner, " ENTER YOUR CHOICE "},
};

static void show(const struct text* t, size_t n, int cursor_row) {
  erase();
  for (size_t i = 0; i < n; ++i) {
    attrset(COLOR_PAIR(t[i].pair));
    mvaddstr(t[i].row - 1, t[i].col - 1, t[i].s);
  }
  attrset(COLOR_PAIR(normal));
  move(cursor_row - 1, 0);
  refresh();
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: fairwick_curses_small LEAGUE\n", stderr);
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (f == NULL) return 1;
  size_t cap = 1 << 14, n = 0;
  char* league = malloc(cap);
  for (size_t got; league != NULL && (got = fread(league + n, 1, cap - n, f)) > 0;) {
    n += got;
    if (n == cap) league = realloc(league, cap *= 2);
  }
  fclose(f);
  if (league == NULL) return 1;

  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(normal, COLOR_YELLOW + 8, COLOR_BLACK);
  init_pair(banner, COLOR_BLACK, COLOR_CYAN);
  bkgdset(COLOR_PAIR(normal) | ' ');

  show(title, sizeof title / sizeof title[0], 13);
  timeout(3000);
  getch();
  show(menu, sizeof menu / sizeof menu[0], 24);
  timeout(-1);
  getch();
  endwin();
  free(league);
  return 0;
}
