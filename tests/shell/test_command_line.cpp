// The command line read into what it asks for, without doing any of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.hpp"

namespace fairwick::app {
namespace {

using Asks = CommandLine::Asks;

// Checks how an argument list becomes a CommandLine, without opening a screen or carrying out an
// action. The tests run their lists through read, which puts a program name at index 0, as main
// would receive it, and points argv at the caller's strings, so these must live through the call.
// The fields compared depend on the Asks value expected: the printer and print service for the
// screens or a new league, the action and operands for an action, the message for a wrong line.
CommandLine read(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"fairwick"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return read_command_line(static_cast<int>(argv.size()), argv.data());
}

// The messages are compared as whole strings, so the program's prefix and the final newline must
// match too.
std::string said(const std::string& why) { return "fairwick: " + why + "\n"; }

TEST(CommandLine, TheScreensWithTheirPrinter) {
  struct Case {
    std::vector<std::string> args;
    std::string printer;
    // An optional, because a line without --print-service must be told apart from one that gives
    // the option without a queue name.
    std::optional<std::string> service;
    Asks asks = Asks::screens;
  };
  // --printer takes the next argument whatever it looks like, while --print-service takes its
  // queue only after an equals sign and leaves the next argument to be read by itself.
  const Case cases[] = {
      {{}, "/dev/lp0", std::nullopt},
      {{"--printer", "out.txt"}, "out.txt", std::nullopt},
      {{"--printer=out.txt"}, "out.txt", std::nullopt},
      {{"--printer", "a", "--printer", "b"}, "b", std::nullopt},  // the last one counts
      {{"--print-service"}, "/dev/lp0", ""},
      {{"--print-service=office/duplex"}, "/dev/lp0", "office/duplex"},
      {{"--new-league"}, "/dev/lp0", std::nullopt, Asks::new_league},
      {{"--printer", "--history"}, "--history", std::nullopt},  // a path may look like an option
  };
  for (const Case& c : cases) {
    const CommandLine line = read(c.args);
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(line.asks, c.asks) << line.wrong;
    EXPECT_EQ(line.printer_path, c.printer);
    EXPECT_EQ(line.print_service, c.service);
  }
}

TEST(CommandLine, TheFirstOfHelpVersionOrAnActionDecides) {
  struct Case {
    std::vector<std::string> args;
    Asks asks;
  };
  // Arguments are read from left to right: "-h --bogus" is help because -h comes first, and
  // "--bogus --help" is wrong for the same reason. An action does not end the reading, so
  // "--history --help" is wrong, not help.
  const Case cases[] = {
      {{"--help"}, Asks::help},
      {{"-h", "--bogus"}, Asks::help},
      {{"--printer", "x", "--version", "--help"}, Asks::version},
      {{"--print-service", "--history"}, Asks::action},
      {{"--bogus", "--help"}, Asks::wrong},
      {{"--history", "--help"}, Asks::wrong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.args).asks, c.asks) << c.args[0] << " " << c.args[1];
  }
}

TEST(CommandLine, AnActionWithItsArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string option;
    std::vector<std::string> operands;
  };
  const Case cases[] = {
      {{"--explain", "smith"}, "--explain", {"smith"}},
      {{"--printer", "x", "--export-csv", "-"}, "--export-csv", {"-"}},
      {{"--export-csv", "a.csv", "b.csv"}, "--export-csv", {"a.csv", "b.csv"}},
      {{"--schedule", "8", "14"}, "--schedule", {"8", "14"}},
      {{"--history"}, "--history", {}},
      {{"--restore", "2026-03-04-190512"}, "--restore", {"2026-03-04-190512"}},
      {{"--publish", "site"}, "--publish", {"site"}},
      {{"--recover"}, "--recover", {}},
      {{"--discard-unsaved"}, "--discard-unsaved", {}},
  };
  for (const Case& c : cases) {
    const CommandLine line = read(c.args);
    // Fatal, because line.action is dereferenced next and need not hold anything when the line was
    // not read as an action.
    ASSERT_EQ(line.asks, Asks::action) << line.wrong;
    EXPECT_EQ(line.action->option, c.option);
    EXPECT_EQ(line.operands, c.operands);
  }
}

TEST(CommandLine, AWrongLineSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // An action's name is recognised even where an operand is due: "--explain --history" is reported
  // as two actions, not as a search for a player called --history.
  const Case cases[] = {
      {{"--printer"}, said("the option --printer needs a path: --printer PATH")},
      {{"--printer="}, said("the option --printer needs a path: --printer PATH")},
      {{"--print-service="}, said("the option --print-service= needs a queue name: --print-service=QUEUE")},
      {{"--printer", "x", "--print-service"},
       said("--printer and --print-service name two printers; give one of them")},
      {{"--explain"}, said("the option --explain needs NAME: fairwick --explain NAME")},
      {{"--explain", ""}, said("the NAME for --explain is empty: fairwick --explain NAME")},
      {{"--export-csv", "a", ""},
       said("the TEAMS-FILE for --export-csv is empty: fairwick --export-csv FILE [TEAMS-FILE]")},
      {{"--explain", "john", "smith"},
       said("'smith' is one argument too many: fairwick --explain NAME (a name with blanks goes in quotes)")},
      {{"--history", "x"}, said("the option --history takes no arguments")},
      {{"--history", "--printer", "p"},
       said("--printer cannot follow --history: nothing goes after an action's arguments")},
      {{"--explain", "--history"}, said("--explain and --history are two actions; give one at a time")},
      {{"--new-league", "--history"}, said("--new-league and --history are two actions; give one at a time")},
      {{"--history", "--new-league"}, said("--history and --new-league are two actions; give one at a time")},
      // What was typed is shown with its control characters escaped, never sent as they are.
      {{"--explain", "john", "a\x1b[2J"},
       said("'a\\x1B[2J' is one argument too many: fairwick --explain NAME"
            " (a name with blanks goes in quotes)")},
  };
  for (const Case& c : cases) {
    const CommandLine line = read(c.args);
    EXPECT_EQ(line.asks, Asks::wrong) << c.args[0];
    EXPECT_EQ(line.wrong, c.said) << c.args[0];
  }
}

TEST(CommandLine, AnUnknownArgumentIsShownEscapedWithTheUsage) {
  const CommandLine line = read({"--printer", "p", "-x\x07"});
  EXPECT_EQ(line.asks, Asks::wrong);
  // An unknown argument is the one mistake here whose message is followed by the usage text. The
  // bell character, byte 7, must come out as the four visible characters \x07.
  EXPECT_EQ(line.wrong, std::string("fairwick: unknown argument '-x\\x07'\n") + usage);
}

}  // namespace
}  // namespace fairwick::app
