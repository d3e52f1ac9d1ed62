// The command line of the real program: --help names every option, --version says which program
// this is, and a wrong command line exits with 2 and says what is wrong, touching nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/league_dir.hpp"
#include "e2e/run_program.hpp"
#include "support/fixtures.hpp"

namespace fairwick::e2e {
namespace {

using fairwick::testing::names_in;
namespace fs = std::filesystem;

// The options the README shows under "On the command line", and those of the screens' program.
std::set<std::string> documented_options() {
  const std::string readme =
      fairwick::testing::file_contents(fs::path(FAIRWICK_EXAMPLES) / ".." / "README.md");
  // The newlines on both sides make this match the whole heading line, not a mention of it in the
  // text.
  const std::size_t from = readme.find("\n## On the command line\n");
  EXPECT_NE(from, std::string::npos) << "the README has no section on the command line";
  // EXPECT_NE only records the failure and goes on, and substr with npos would throw. The empty
  // set also fails the count in the help test.
  if (from == std::string::npos) return {};
  // The search starts one past the heading, which itself begins with "\n## " and would otherwise
  // be found again, leaving an empty section. A "### " subheading does not end the section.
  const std::size_t to = readme.find("\n## ", from + 1);
  const std::string section = readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
  // These five are looked for in the help even when the section leaves them out; the set drops
  // repeats.
  std::set<std::string> options{"--printer", "--print-service", "--new-league", "--help", "--version"};
  // A letter must follow the two dashes, so a rule such as "-----" gives nothing, and
  // "--print-service=NAME" gives "--print-service".
  const std::regex option("--[a-z][a-z-]*");
  // The iterator refers to both the string and the regex, so they must be named variables that
  // outlive the loop.
  for (auto it = std::sregex_iterator(section.begin(), section.end(), option); it != std::sregex_iterator();
       ++it) {
    options.insert(it->str());
  }
  return options;
}

TEST(CommandLine, VersionSaysWhichProgramAndExitsZero) {
  LeagueDir dir(std::nullopt);
  const Finished run = run_fairwick({"--version"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "fairwick " FAIRWICK_VERSION "\n");
  EXPECT_TRUE(std::regex_match(std::string(FAIRWICK_VERSION), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
      << FAIRWICK_VERSION;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(CommandLine, HelpNamesEveryOptionAndExitsZero) {
  const std::set<std::string> options = documented_options();
  // Five names are built in, so at least five more must have come from the README.
  EXPECT_GE(options.size(), 10U);
  LeagueDir dir(std::nullopt);  // needs no league
  const Finished help = run_fairwick({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // rfind from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(help.out.rfind("Usage: fairwick", 0), 0U) << help.out;
  for (const std::string& name : options) {
    EXPECT_NE(help.out.find(name), std::string::npos) << "--help does not name " << name;
  }
  const Finished short_help = run_fairwick({"-h"}, dir.path());
  EXPECT_EQ(short_help.status, 0);
  EXPECT_EQ(short_help.out, help.out);
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(CommandLine, AWrongCommandLineExitsTwoSaysWhyAndTouchesNothing) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> said;  // each in the one message
    // Null skips the check. A lone --printer must be reported as lacking its path, not as unknown.
    const char* not_said;
  } cases[] = {
      {{"--frobnicate"}, {"unknown", "--frobnicate"}, nullptr},
      {{"--printer", "sheet.txt", "extra"}, {"unknown", "extra"}, nullptr},
      {{"--printer"}, {"the option --printer needs a path"}, "unknown argument"},
      {{"--print-service="}, {"--print-service= needs a queue name"}, nullptr},
      {{"--printer", "sheet.txt", "--print-service"}, {"two printers"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " ... (" + std::to_string(c.args.size()) + " words)");
    LeagueDir dir;
    const Finished run = run_fairwick(c.args, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("fairwick: ", 0), 0U) << run.err;
    for (const std::string& part : c.said) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    if (c.not_said != nullptr) {
      EXPECT_EQ(run.err.find(c.not_said), std::string::npos) << run.err;
    }
    EXPECT_EQ(dir.league(), fairwick::testing::small_league_file);
    // Comparing the whole set also catches a new file, such as a sheet.txt opened before the error
    // was noticed.
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"LEAGDAT"});
  }
}

}  // namespace
}  // namespace fairwick::e2e
