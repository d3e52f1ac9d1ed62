// Printing through the print service in the real program, against a real CUPS scheduler of the
// test's own: the weekly sheet and the statistics listing byte for byte as the printer file gets
// them, one job per printout, UTF-8 text for a queue with a driver, and the printer message for a
// stopped printer or a scheduler that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/demo_week.hpp"
#include "e2e/league_dir.hpp"
#include "e2e/print_scheduler.hpp"
#include "e2e/pty_session.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::file_contents;
using fairwick::testing::TempDir;

constexpr int completed = 9;  // IPP job state
constexpr Millis job_timeout{20000};

std::vector<std::string> fairwick(const std::vector<std::string>& options) {
  std::vector<std::string> args{FAIRWICK_BINARY};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

std::string demo_league() {
  return file_contents(std::filesystem::path(FAIRWICK_EXAMPLES) / "demo" / "LEAGDAT");
}

// The small league with a code-page letter in a name: M, U with diaeresis (0x9A), LLER.
std::string league_with_umlaut() {
  std::string lg = fairwick::testing::small_league_file;
  lg.replace(lg.find("SMITH JOHN"), 10, "M\x9aLLER HAN");
  return lg;
}

// The demo league's week from the main menu: every team listed and updated, then this week's
// sheet (JULY 1), the roll-over and next week's (JULY 8), then the program is left unsaved.
// `at_closing_question` runs while the closing question waits.
void run_week(PtySession& s, const std::function<void()>& at_closing_question = {}) {
  ASSERT_TRUE(at(s, 4, 28, "FAIRWICK"));
  s.send("9");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));
  for (int t = 1; t <= 8; ++t) {
    s.send(t == 1 ? "7" : "v");
    ASSERT_TRUE(at(s, 1, 28, "DISPLAY TEAM AND HDCP."));
    s.send(std::to_string(t) + "\r");
    ASSERT_TRUE(at(s, 23, 30, "ENTER FOR MAIN MENU"));
    s.send("u");
    ASSERT_TRUE(at(s, 23, 30, "ENTER FOR MAIN MENU"));
  }
  s.send("\r");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));
  print_the_week(s, at_closing_question);
}

// From the title to the set-up menu, where "p" prints the statistics.
void to_setup_menu(PtySession& s) {
  ASSERT_TRUE(at(s, 4, 27, " FAIRWICK "));
  s.send("9");
  ASSERT_TRUE(at(s, 23, 30, " ENTER YOUR CHOICE "));
  s.send("s");
  ASSERT_TRUE(at(s, 2, 30, " SET-UP UTILITIES "));
}

// From the title: the statistics asked for, Esc at the printer message, and Esc again at the
// screen that says why the printout stopped, which leads back to the set-up menu.
void give_up_at_the_printer_message(PtySession& s) {
  to_setup_menu(s);
  s.send("p");
  ASSERT_TRUE(at(s, 12, 26, " PLEASE TURN ON THE PRINTER "));
  s.send("\x1b");
  ASSERT_TRUE(at(s, 8, 25, " THE PRINTOUT HAS BEEN STOPPED "));
  s.send("\x1b");
}

// From the set-up menu out of the program, unsaved.
void leave(PtySession& s) {
  ASSERT_TRUE(at(s, 2, 30, " SET-UP UTILITIES "));
  s.send("r");
  ASSERT_TRUE(at(s, 23, 30, " ENTER YOUR CHOICE "));
  s.send("x");
  ASSERT_TRUE(at(s, 2, 32, " EXIT ROUTINE "));
  s.send("X");
  EXPECT_EQ(s.wait_exit(), 0);
}

// The statistics listing of `league` as the printer file gets it.
std::string statistics_in_file(const std::string& league) {
  LeagueDir dir(league);
  {
    PtySession s(fairwick({"--printer", "printer.txt"}), dir.path());
    to_setup_menu(s);
    s.send("p");
    leave(s);
  }
  return file_contents(dir.path() / "printer.txt");
}

struct PrintServiceE2e : ::testing::Test {
  PrintScheduler cups;
  TempDir home;  // no lpoptions of the user's own, nor of the system's
  void SetUp() override {
    if (!cups.unavailable().empty())
      GTEST_SKIP() << "no private print scheduler here: " << cups.unavailable();
    ASSERT_TRUE(cups.started()) << "the private print scheduler could not be started: " << cups.why();
    ::setenv("CUPS_SERVER", cups.socket().c_str(), 1);
    ::setenv("HOME", home.path.c_str(), 1);
    ::setenv("CUPS_SERVERROOT", cups.folder().c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    ASSERT_TRUE(cups.add_raw_queue("raw"));
  }
  std::string jobs_text() const {
    std::string text;
    for (const auto& job : cups.jobs())
      text += std::to_string(job.id) + " " + job.queue + " '" + job.title + "' state " +
              std::to_string(job.state) + "\n";
    return text;
  }
  // One run in `dir` that prints the statistics with `service` and leaves once the job is done.
  void print_statistics(const LeagueDir& dir, const std::string& service) {
    PtySession s(fairwick({service}), dir.path());
    to_setup_menu(s);
    s.send("p");
    ASSERT_TRUE(cups.wait_for_finished_jobs(1, job_timeout)) << jobs_text();
    leave(s);
  }
};

TEST_F(PrintServiceE2e, TheWeeklySheetIsTwoJobsWithTheBytesOfThePrinterFile) {
  LeagueDir file_run(demo_league());
  {
    PtySession s(fairwick({"--printer", "printer.txt"}), file_run.path());
    run_week(s);
  }
  const std::string expected = file_contents(file_run.path() / "printer.txt");
  ASSERT_GT(expected.size(), 1000u);

  LeagueDir dir(demo_league());
  PtySession s(fairwick({"--print-service=raw"}), dir.path());
  run_week(s, [&] {
    // This week's pages are on paper while the question asks about them.
    EXPECT_TRUE(cups.wait_for_finished_jobs(1, job_timeout)) << jobs_text();
    EXPECT_EQ(cups.jobs().size(), 1u) << jobs_text();
    const std::string this_week = cups.received("raw");
    EXPECT_EQ(expected.rfind(this_week, 0), 0u) << "the sheet's beginning";
    EXPECT_NE(this_week.find("THIS WEEK WEDNESDAY JULY 1"), std::string::npos);
    EXPECT_EQ(this_week.find("NEXT WEEK"), std::string::npos);
  });
  ASSERT_TRUE(cups.wait_for_finished_jobs(2, job_timeout)) << jobs_text();
  const auto jobs = cups.jobs();
  ASSERT_EQ(jobs.size(), 2u) << jobs_text();
  EXPECT_EQ(jobs[0].title, "FAIRWICK weekly sheet JULY 1");
  EXPECT_EQ(jobs[1].title, "FAIRWICK next week JULY 8");
  for (const auto& job : jobs) {
    EXPECT_EQ(job.state, completed) << jobs_text();
    EXPECT_EQ(job.format, "application/vnd.cups-raw") << "typed by the program, not guessed by the scheduler";
  }
  EXPECT_EQ(cups.received("raw"), expected);
  EXPECT_EQ(dir.league(), demo_league());
}

TEST_F(PrintServiceE2e, TheStatisticsToTheDefaultDestinationAreOneJob) {
  const std::string expected = statistics_in_file(fairwick::testing::small_league_file);
  ASSERT_TRUE(cups.tool("lpadmin -d raw"));
  const LeagueDir dir;
  ASSERT_NO_FATAL_FAILURE(print_statistics(dir, "--print-service"));
  const auto jobs = cups.jobs();
  ASSERT_EQ(jobs.size(), 1u) << jobs_text();
  EXPECT_EQ(jobs[0].title, "FAIRWICK statistics");
  EXPECT_EQ(jobs[0].state, completed);
  EXPECT_EQ(cups.received("raw"), expected);
  EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
}

// An instance named as lp -d takes it: its options go with the job.
TEST_F(PrintServiceE2e, ARawQueueGetsNoControlFromALeagueText) {
  // Only a hand-made league file holds such a name: an escape that would set a terminal's
  // clipboard, and a bell.
  std::string league = fairwick::testing::small_league_file;
  league.replace(league.find("SMITH JOHN"), 10, "SMITH \x1b]52;c;eA==\x07JO");
  const std::string expected = statistics_in_file(league);
  ASSERT_EQ(expected.find_first_of("\x1b\x07"), std::string::npos);
  ASSERT_NE(expected.find("SMITH ?]52;c;eA==?JO"), std::string::npos);
  const LeagueDir dir(league);
  ASSERT_NO_FATAL_FAILURE(print_statistics(dir, "--print-service=raw"));
  EXPECT_EQ(cups.received("raw"), expected);
}

TEST_F(PrintServiceE2e, AnInstanceGivesItsOptionsToTheJob) {
  ASSERT_TRUE(cups.tool("lpoptions -p raw/two -o copies=2"));
  ASSERT_NO_FATAL_FAILURE(print_statistics(LeagueDir(), "--print-service=raw/two"));
  const auto jobs = cups.jobs();
  ASSERT_EQ(jobs.size(), 1u) << jobs_text();
  EXPECT_EQ(jobs[0].queue, "raw");
  EXPECT_EQ(jobs[0].copies, 2);
  EXPECT_EQ(jobs[0].state, completed);
}

TEST_F(PrintServiceE2e, AQueueWithADriverGetsUtf8Text) {
  ASSERT_TRUE(cups.add_text_queue("text"));
  std::string expected = statistics_in_file(league_with_umlaut());
  ASSERT_NE(expected.find("M\x9aLLER HAN"), std::string::npos);
  expected.replace(expected.find('\x9a'), 1, "\xc3\x9c");  // U+00DC in UTF-8

  const LeagueDir dir(league_with_umlaut());
  ASSERT_NO_FATAL_FAILURE(print_statistics(dir, "--print-service=text"));
  EXPECT_EQ(cups.received("text"), expected);
  ASSERT_EQ(cups.jobs().size(), 1u) << jobs_text();
  EXPECT_EQ(cups.jobs()[0].format, "text/plain");
  EXPECT_EQ(dir.league(), league_with_umlaut());
}

// A driver of the system's own: its text filter takes the listing, form feeds and all, and
// the job completes with pages for the printer.
TEST_F(PrintServiceE2e, AQueueWithTheSystemsTextFilterPrintsTheListing) {
  const std::string ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
  ASSERT_TRUE(std::filesystem::exists(ppd))
      << ppd << " is missing (Debian package cups-filters, which cups needs)";
  ASSERT_TRUE(cups.add_driver_queue("pdf", ppd));
  ASSERT_NO_FATAL_FAILURE(print_statistics(LeagueDir(league_with_umlaut()), "--print-service=pdf"));
  const auto jobs = cups.jobs();
  ASSERT_EQ(jobs.size(), 1u) << jobs_text();
  EXPECT_EQ(jobs[0].state, completed) << jobs_text();
  EXPECT_NE(cups.received("pdf").find("%PDF"), std::string::npos);
}

// A stopped printer, and one that takes no jobs: the printer message, no job while it lasts,
// and the printout goes on once the printer takes jobs again.
TEST_F(PrintServiceE2e, AStoppedPrinterShowsTheMessageAndPrintingGoesOnOnceItIsEnabled) {
  const std::string expected = statistics_in_file(fairwick::testing::small_league_file);
  const struct {
    const char* stop;
    const char* go_on;
  } cases[] = {{"cupsdisable raw", "cupsenable raw"}, {"cupsreject raw", "cupsaccept raw"}};
  std::size_t jobs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    ASSERT_TRUE(cups.tool(c.stop));
    LeagueDir dir;
    PtySession s(fairwick({"--print-service=raw"}), dir.path());
    to_setup_menu(s);
    s.send("p");
    ASSERT_TRUE(at(s, 12, 26, " PLEASE TURN ON THE PRINTER "));
    EXPECT_EQ(cups.jobs().size(), jobs) << jobs_text();
    ASSERT_TRUE(cups.tool(c.go_on));
    ASSERT_TRUE(cups.wait_for_finished_jobs(++jobs, job_timeout)) << jobs_text();
    leave(s);
    EXPECT_EQ(cups.jobs().size(), jobs) << jobs_text();
    EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
  }
  EXPECT_EQ(cups.received("raw"), expected + expected);
}

TEST_F(PrintServiceE2e, EscapeAtThePrinterMessageLeavesNoJob) {
  ASSERT_TRUE(cups.tool("cupsdisable raw"));
  LeagueDir dir;
  PtySession s(fairwick({"--print-service=raw"}), dir.path());
  ASSERT_NO_FATAL_FAILURE(give_up_at_the_printer_message(s));
  ASSERT_TRUE(cups.tool("cupsenable raw"));
  leave(s);
  EXPECT_TRUE(cups.jobs().empty()) << jobs_text();
  EXPECT_EQ(cups.received("raw"), "");
  EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
}

// A queue that the scheduler does not have, or no default destination: said on the command line
// before the terminal is taken, the name as it was given.
TEST_F(PrintServiceE2e, AQueueThatDoesNotExistEndsTheRunAtItsStart) {
  const struct {
    const char* option;
    const char* said;
  } cases[] = {
      {"--print-service=nosuch", "fairwick: print service: queue nosuch: "},
      {"--print-service=n\xc3\xb6such", "fairwick: print service: queue n\xc3\xb6such: "},
      {"--print-service", "fairwick: print service: the default destination: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    LeagueDir dir;
    PtySession s(fairwick({c.option}), dir.path());
    EXPECT_EQ(s.wait_exit(), 1);
    const std::string out = s.transcript();
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "the terminal was never taken";
    EXPECT_EQ(out.rfind(c.said, 0), 0U) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
  }
  EXPECT_TRUE(cups.jobs().empty()) << jobs_text();
}

// A queue that goes away after the start, and one that a location rule of the scheduler's closes
// to everyone: the printout stops with the service's reason, the queue's name as the console
// shows it, and nothing is printed.
TEST_F(PrintServiceE2e, AQueueGoneOrClosedToUsIsAPrinterFailureWithItsReason) {
  const struct {
    std::string queue;
    bool removed;       // after the start; else it is the closed one
    std::string shown;  // the reason's start, as the screen shows it
  } cases[] = {
      {"gone", true, "PRINT SERVICE: QUEUE gone: THE PR"},
      {"B\xc3\xbcro", true, "PRINT SERVICE: QUEUE B\xc3\xbcro: THE PR"},
      {PrintScheduler::forbidden_queue, false, "PRINT SERVICE: QUEUE forbidden: FORBIDDEN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue);
    // A queue that is removed before it prints needs no backend (nor a file name for one).
    ASSERT_TRUE(c.removed ? cups.tool("lpadmin -p " + c.queue + " -v file:/dev/null -E")
                          : cups.add_raw_queue(c.queue));
    if (!c.removed) {
      EXPECT_FALSE(cups.tool("lp -d " + c.queue + " /etc/hostname")) << "closed to lp as well";
    }
    LeagueDir dir;
    PtySession s(fairwick({"--print-service=" + c.queue}), dir.path());
    to_setup_menu(s);
    if (c.removed) {
      ASSERT_TRUE(cups.tool("lpadmin -x " + c.queue));
    }
    s.send("p");
    ASSERT_TRUE(at(s, 8, 25, " THE PRINTOUT HAS BEEN STOPPED "));
    const auto cells =
        std::count_if(c.shown.begin(), c.shown.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    EXPECT_EQ(s.text(11 + s.top(), 11 + s.left(), static_cast<int>(cells)), c.shown) << s.dump();
    s.send("\x1b");
    leave(s);
  }
  EXPECT_TRUE(cups.jobs().empty()) << jobs_text();
  EXPECT_EQ(cups.received(PrintScheduler::forbidden_queue), "");
}

// The queue goes away while this week's pairs are typed: the part cannot be handed over, the
// run says why and goes back to the print routine, and nothing of it is printed.
TEST_F(PrintServiceE2e, ASheetCutShortByAFailureLeavesNoJob) {
  LeagueDir dir(demo_league());
  PtySession s(fairwick({"--print-service=raw"}), dir.path());
  ASSERT_TRUE(at(s, 4, 28, "FAIRWICK"));
  s.send("9");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));
  s.send("p");
  ASSERT_TRUE(at(s, 13, 38, "Y/N"));
  s.send("yJULY 1\r");
  ASSERT_TRUE(at(s, 16, 36, "PRESS <S>"));
  s.send("s1\r2\r");
  ASSERT_TRUE(at(s, 2, 30, "SECOND PAIR OF TEAMS"));
  ASSERT_TRUE(cups.tool("lpadmin -x raw"));
  s.send("3\r4\r5\r6\r7\r8\r");
  ASSERT_TRUE(at(s, 8, 25, " THE PRINTOUT HAS BEEN STOPPED "));
  EXPECT_EQ(s.text(11 + s.top(), 11 + s.left(), 26), "PRINT SERVICE: QUEUE raw: ")
      << "the queue's name as it was given";
  s.send(" ");
  ASSERT_TRUE(at(s, 2, 30, " PRINT ROUTINE "));
  s.send("n");
  ASSERT_TRUE(at(s, 23, 31, "ENTER YOUR CHOICE"));
  s.send("x");
  ASSERT_TRUE(at(s, 14, 27, "X) EXIT THE PROGRAM"));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(cups.jobs().empty()) << jobs_text();
  EXPECT_EQ(cups.received("raw"), "");
  EXPECT_EQ(dir.league(), demo_league());
}

// A scheduler that is gone: the printer message within seconds, Esc gives the printout up.
TEST_F(PrintServiceE2e, ASchedulerThatIsDownIsAPrinterThatIsNotReady) {
  cups.kill_now();
  LeagueDir dir;
  PtySession s(fairwick({"--print-service=raw"}), dir.path());
  ASSERT_NO_FATAL_FAILURE(give_up_at_the_printer_message(s));
  leave(s);
  EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
}

// A scheduler that takes the connection but never answers: the printer message comes after the
// reply timeout rather than a frozen screen, and printing goes on once it answers again.
TEST_F(PrintServiceE2e, ASchedulerThatDoesNotAnswerIsWaitedForWithTheMessage) {
  const std::string expected = statistics_in_file(fairwick::testing::small_league_file);
  LeagueDir dir;
  PtySession s(fairwick({"--print-service=raw"}), dir.path());
  to_setup_menu(s);
  cups.pause(true);
  s.send("p");
  ASSERT_TRUE(at(s, 12, 26, " PLEASE TURN ON THE PRINTER ", Millis(15000)));
  cups.pause(false);
  ASSERT_TRUE(cups.wait_for_finished_jobs(1, job_timeout)) << jobs_text();
  leave(s);
  EXPECT_EQ(cups.jobs().size(), 1u) << jobs_text();
  EXPECT_EQ(cups.received("raw"), expected);
  EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
}

// A job request cut on its way to the scheduler, and a reply lost after the scheduler took the
// job: the program asks for its job before it sends anything again, so the listing is on paper
// once, and no failure is shown.
TEST_F(PrintServiceE2e, AJobWhoseRequestOrReplyIsLostIsPrintedOnce) {
  const std::string expected = statistics_in_file(fairwick::testing::small_league_file);
  std::string printed;
  for (const auto loses : {LossyRelay::Loses::request, LossyRelay::Loses::reply}) {
    SCOPED_TRACE(loses == LossyRelay::Loses::request ? "request" : "reply");
    LossyRelay relay(cups.socket(), "FAIRWICK statistics", loses);
    ASSERT_FALSE(relay.socket().empty());
    ::setenv("CUPS_SERVER", relay.socket().c_str(), 1);
    const std::size_t before = cups.jobs().size();
    LeagueDir dir;
    PtySession s(fairwick({"--print-service=raw"}), dir.path());
    to_setup_menu(s);
    s.send("p");
    ASSERT_TRUE(cups.wait_for_finished_jobs(before + 1, job_timeout)) << jobs_text();
    leave(s);
    EXPECT_TRUE(relay.cut());
    EXPECT_EQ(cups.jobs().size(), before + 1) << jobs_text();
    printed += expected;
    EXPECT_EQ(cups.received("raw"), printed);
  }
}

// A line of a page: its first column and its number of columns, without the blanks after it and
// with them (a filter may draw blanks that were printed at the end of a line).
struct Line {
  int first;
  int size;
  int size_with_blanks;
  bool starred;  // holds '*', which the PDF's reading may take for a blank
};
using Lines = std::vector<Line>;

// The pages of a printout (form feeds end them, carriage returns and line feeds end lines), each
// as its lines that hold more than blanks; pages without any are left out.
std::vector<Lines> printout_pages(const std::string& bytes) {
  std::vector<Lines> pages(1);
  int column = 0, first = -1, last = -1;
  bool starred = false;
  const auto end_line = [&] {
    if (first >= 0) pages.back().push_back({first, last - first + 1, column - first, starred});
    column = 0, first = last = -1, starred = false;
  };
  for (const char ch : bytes) {
    if (ch == '\r' || ch == '\n' || ch == '\f') {
      end_line();
      if (ch == '\f') pages.emplace_back();
      continue;
    }
    if (ch != ' ') {
      if (first < 0) first = column;
      last = column;
    }
    starred = starred || ch == '*';
    ++column;
  }
  end_line();
  std::erase_if(pages, [](const Lines& page) { return page.empty(); });
  return pages;
}

// The same of a PDF, from the places of its words as pdftotext reads them, `pitch` points a
// column. The words' own letters are not compared: the filter embeds its font without a Unicode
// map, so they read back as glyph numbers, and a glyph whose number is that of a blank is lost.
std::vector<Lines> pdf_pages(const std::string& pdf, double pitch, std::string& why) {
  fairwick::testing::TempDir dir;
  const auto file = dir.path / "sheet.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  const std::string command = "pdftotext -bbox " + file.string() + " - 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string text;
  char buf[4096];
  for (std::size_t n; pipe != nullptr && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  if (pipe == nullptr || ::pclose(pipe) != 0) {
    why = "pdftotext failed: " + text;
    return {};
  }
  const auto number = [&](std::size_t at, const char* name) {
    const std::size_t p = text.find(std::string(name) + "=\"", at);
    return p == std::string::npos ? 0.0 : std::strtod(text.c_str() + p + std::strlen(name) + 2, nullptr);
  };
  std::vector<std::map<long, std::pair<double, double>>> rows;  // per page: by height, the words' span
  for (std::size_t at = 0; (at = text.find('<', at)) != std::string::npos; ++at) {
    if (text.compare(at, 6, "<page ") == 0) rows.emplace_back();
    if (text.compare(at, 6, "<word ") != 0 || rows.empty()) continue;
    const long y = std::lround(number(at, "yMin") * 2);
    const double x0 = number(at, "xMin"), x1 = number(at, "xMax");
    auto [row, fresh] = rows.back().try_emplace(y, x0, x1);
    if (!fresh) row->second = {std::min(row->second.first, x0), std::max(row->second.second, x1)};
  }
  std::vector<Lines> pages;
  for (const auto& page : rows) {
    if (page.empty()) continue;
    double left = page.begin()->second.first;
    for (const auto& [y, span] : page) left = std::min(left, span.first);
    Lines lines;
    for (const auto& [y, span] : page) {
      const int size = static_cast<int>(std::lround((span.second - span.first) / pitch));
      lines.push_back({static_cast<int>(std::lround((span.first - left) / pitch)), size, size, false});
    }
    pages.push_back(lines);
  }
  return pages;
}

// Whether the PDF page shows the printout's page: line for line in the same places, where no
// '*' can be lost; else at least no more lines than the printout has.
bool same_page(const Lines& printed, const Lines& page) {
  const bool starred = std::any_of(page.begin(), page.end(), [](const Line& l) { return l.starred; });
  if (starred) return printed.size() <= page.size();
  if (printed.size() != page.size()) return false;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const Line &p = printed[i], &e = page[i];
    if (p.first != e.first || (p.size != e.size && p.size != e.size_with_blanks)) return false;
  }
  return true;
}

std::string pages_text(const std::vector<Lines>& pages) {
  std::string text;
  for (const Lines& page : pages) {
    text += "page:";
    for (const Line& l : page) text += " " + std::to_string(l.first) + "+" + std::to_string(l.size);
    text += "\n";
  }
  return text;
}

// This week's part of the demo league's sheet as the printer file gets it.
std::string this_weeks_sheet() {
  LeagueDir file_run(demo_league());
  {
    PtySession s(fairwick({"--printer", "printer.txt"}), file_run.path());
    run_week(s);
  }
  const std::string sheet = file_contents(file_run.path() / "printer.txt");
  const std::size_t end = sheet.rfind('\f', sheet.find("NEXT WEEK"));
  return end == std::string::npos ? "" : sheet.substr(0, end + 1);
}

// The lines of a text that hold more than blanks, without the blanks at their ends.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char ch : text) {
    if (ch == '\r' || ch == '\n' || ch == '\f') {
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  for (auto& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

// Through the distribution's generic text-only driver, this week's sheet comes out line for line
// as the printer file has it.
TEST_F(PrintServiceE2e, AQueueWithTheTextOnlyDriverKeepsEveryLineOfTheSheetWhole) {
  ASSERT_TRUE(cups.add_driver_queue("textonly", "drv:///cupsfilters.drv/textonly.ppd"))
      << "no generic text-only driver (Debian package cups-filters)";
  const std::string expected = this_weeks_sheet();
  ASSERT_GT(expected.size(), 1000u);
  LeagueDir dir(demo_league());
  PtySession s(fairwick({"--print-service=textonly"}), dir.path());
  run_week(s, [&] {
    ASSERT_TRUE(cups.wait_for_finished_jobs(1, job_timeout)) << jobs_text();
    EXPECT_EQ(text_lines(cups.received("textonly")), text_lines(expected));
  });
}

// Through the distribution's text-to-PDF filter, this week's sheet keeps its 80 columns: every
// line of it is one line of the PDF, and every page of it one page.
TEST_F(PrintServiceE2e, AQueueWithTheTextToPdfFilterKeepsEveryLineOfTheSheetWhole) {
  const std::string ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
  ASSERT_TRUE(std::filesystem::exists(ppd)) << ppd << " is missing (Debian package cups-filters)";
  ASSERT_EQ(std::system("command -v pdftotext >/dev/null"), 0)
      << "no pdftotext (Debian package poppler-utils)";
  ASSERT_TRUE(cups.add_driver_queue("pdf", ppd));
  const auto expected = printout_pages(this_weeks_sheet());
  ASSERT_GE(expected.size(), 2u);
  LeagueDir dir(demo_league());
  PtySession s(fairwick({"--print-service=pdf"}), dir.path());
  run_week(s, [&] {
    ASSERT_TRUE(cups.wait_for_finished_jobs(1, job_timeout)) << jobs_text();
    std::string why;
    const auto printed = pdf_pages(cups.received("pdf"), 72.0 / 12, why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(printed.size(), expected.size()) << pages_text(printed) << "against\n" << pages_text(expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(same_page(printed[i], expected[i])) << "page " << i + 1 << ":\n"
                                                      << pages_text({printed[i]}) << "against\n"
                                                      << pages_text({expected[i]});
  });
}

TEST(PrintServiceOptions, APrinterAndThePrintServiceTogetherAreACommandLineError) {
  for (const auto& options : {std::vector<std::string>{"--printer", "p.txt", "--print-service"},
                              std::vector<std::string>{"--print-service=raw", "--printer=p.txt"},
                              std::vector<std::string>{"--print-service="}}) {
    LeagueDir dir;
    PtySession s(fairwick(options), dir.path());
    EXPECT_EQ(s.wait_exit(), 2) << options[0];
    EXPECT_NE(s.transcript().find("--print-service"), std::string::npos) << s.transcript();
  }
}

}  // namespace
}  // namespace fairwick::e2e
