// The printed weekly sheet: the week heading, the pair blocks, the page breaks, the week
// summary and the closing player lists. Each piece goes to the printer as the dialogue
// reaches it; a failing printer throws (a printer that is not ready is waited for inside it).
#pragma once

#include "league/league.hpp"
#include "league/sheet_work.hpp"
#include "printing/printer.hpp"

namespace fairwick::weekly {

using league::League;
using printing::Printer;
using Sheet = league::SheetWork;

// "THIS WEEK" while this week's pairs are printed, "NEXT WEEK" after.
void print_week_heading(Printer& pr, const League& lg, const Sheet& sheet);
// This week's variant with points and marks, next week's with names only.
void print_pair_block(Printer& pr, const League& lg, const Sheet& sheet);
void pair_page_break(Printer& pr, const League& lg, const Sheet& sheet);
void end_of_pairs_page_break(Printer& pr, const League& lg);
void print_week_summary(Printer& pr, const League& lg);
// The end-of-pairs page break, the substitutes and the regular players, a form feed.
void print_player_lists(Printer& pr, const League& lg);

// A page ends: the form feed character as a print statement of its own.
void form_feed(Printer& pr);

}  // namespace fairwick::weekly
