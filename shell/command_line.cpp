#include "shell/command_line.hpp"

#include <algorithm>
#include <string_view>

#include "text/escaped.hpp"

namespace fairwick::app {

namespace {

// A wrong line as the program says it: what the user typed is shown, never obeyed.
CommandLine wrong(const std::string& why) {
  CommandLine line;
  line.asks = CommandLine::Asks::wrong;
  line.wrong = "fairwick: " + text::escaped_controls(why) + "\n";
  return line;
}

// What cannot be an action's argument: an option of the program ("-" is a file).
bool option_like(std::string_view arg) { return arg.substr(0, 2) == "--" || arg == "-h"; }

// The name of the k-th argument in the action's form: "N [WEEKS]" has N and WEEKS.
std::string operand_name(std::string_view form, std::size_t k) {
  std::string names(form);
  for (char& ch : names) {
    if (ch == '[' || ch == ']') ch = ' ';
  }
  std::size_t from = 0;
  for (std::size_t i = 0;; ++i) {
    from = names.find_first_not_of(' ', from);
    if (from == std::string::npos) return "argument";
    const std::size_t to = std::min(names.find(' ', from), names.size());
    if (i == k) return names.substr(from, to - from);
    from = to;
  }
}

CommandLine empty_operand(const std::string& name, const std::string& option, const std::string& usage) {
  return wrong("the " + name + " for " + option + " is empty: " + usage);
}

// The action argv[at] with the arguments after it. The options of the screens may stand before
// it; a second action, or anything after its arguments, makes the line wrong.
CommandLine read_action(int argc, const char* const* argv, int at) {
  const Action& action = *find_action(argv[at]);
  const std::string option(action.option);
  const std::string form = option + (action.form.empty() ? "" : " ") + std::string(action.form);
  const std::string usage = "fairwick " + form;
  CommandLine line;
  line.asks = CommandLine::Asks::action;
  line.action = &action;
  int next = at + 1;
  while (next < argc && line.operands.size() < action.most && !option_like(argv[next]))
    line.operands.emplace_back(argv[next++]);
  for (int i = 1; i < argc; ++i) {
    if (i == at) {
      i = next - 1;
      continue;
    }
    const std::string_view arg = argv[i];
    if (is_action(arg) || arg == "--new-league") {
      std::string both(i < at ? arg : std::string_view(option));
      both += " and ";
      both += i < at ? std::string_view(option) : arg;
      return wrong(both + " are two actions; give one at a time");
    }
    if (i < at) continue;
    if (option_like(arg) && line.operands.size() < action.least) break;  // what is missing is said below
    if (option_like(arg)) {
      return wrong(std::string(arg) + " cannot follow " + form +
                   ": nothing goes after an action's arguments");
    }
    if (action.most == 0) return wrong("the option " + option + " takes no arguments");
    return wrong("'" + std::string(arg) + "' is one argument too many: " + usage +
                 (action.form == "NAME" ? " (a name with blanks goes in quotes)" : ""));
  }
  if (line.operands.size() < action.least)
    return wrong("the option " + option + " needs " + std::string(action.form) + ": " + usage);
  for (std::size_t k = 0; k < line.operands.size(); ++k) {
    if (line.operands[k].empty()) return empty_operand(operand_name(action.form, k), option, usage);
  }
  return line;
}

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
  CommandLine line;
  bool printer_given = false;
  bool new_league = false;
  // Read in order: the first of --help, --version or an action decides, whatever follows.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      line.asks = CommandLine::Asks::help;
      return line;
    }
    if (arg == "--version") {
      line.asks = CommandLine::Asks::version;
      return line;
    }
    if (is_action(arg)) return read_action(argc, argv, i);
    if (arg == "--printer") {
      if (i + 1 >= argc) return wrong("the option --printer needs a path: --printer PATH");
      line.printer_path = argv[++i];
      printer_given = true;
    } else if (arg == "--new-league") {
      new_league = true;
    } else if (arg.starts_with("--printer=")) {
      line.printer_path = arg.substr(10);
      printer_given = true;
    } else if (arg == "--print-service") {
      line.print_service = "";
    } else if (arg.starts_with("--print-service=")) {
      line.print_service = arg.substr(16);
      if (line.print_service->empty())
        return wrong("the option --print-service= needs a queue name: --print-service=QUEUE");
    } else {
      CommandLine unknown;
      unknown.asks = CommandLine::Asks::wrong;
      unknown.wrong = "fairwick: unknown argument '" + text::escaped_controls(arg) + "'\n" + usage;
      return unknown;
    }
  }
  if (printer_given && line.print_service)
    return wrong("--printer and --print-service name two printers; give one of them");
  if (line.printer_path.empty()) return wrong("the option --printer needs a path: --printer PATH");
  if (new_league) line.asks = CommandLine::Asks::new_league;
  return line;
}

}  // namespace fairwick::app
