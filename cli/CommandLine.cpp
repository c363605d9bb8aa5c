#include "cli/CommandLine.h"

#include "options/ConversionOptions.h"

namespace lorvane::cli {
namespace {

// Reads "NAME=on" or "NAME=off" into `command`; the error text otherwise.
std::string AddOverride(CommandLine& command, const std::string& assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) return "--option needs NAME=on or NAME=off: " + assignment;
  const std::string name = assignment.substr(0, equals);
  const std::string value = assignment.substr(equals + 1);
  if (options::FindOptionField(name) == nullptr) return "unknown option name: " + name;
  if (value != "on" && value != "off") return "option value must be on or off: " + assignment;
  command.OptionOverrides.emplace_back(name, value == "on");
  return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      command.Logs.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      command.ShowHelp = true;
    } else if (argument == "--defaults") {
      command.UseDefaults = true;
    } else if (argument == "--option" || argument.rfind("--option=", 0) == 0) {
      std::string assignment;
      if (argument == "--option") {
        if (i + 1 == arguments.size()) return {std::nullopt, "--option needs NAME=on|off"};
        assignment = arguments[++i];
      } else {
        assignment = argument.substr(std::string_view("--option=").size());
      }
      if (std::string error = AddOverride(command, assignment); !error.empty()) {
        return {std::nullopt, error};
      }
    } else {
      return {std::nullopt, "unknown option: " + argument};
    }
  }
  if (!command.ShowHelp && command.Logs.empty()) return {std::nullopt, "no log file given"};
  return {command, {}};
}

std::string UsageText() {
  std::string text =
      "Usage: lorvane-convert [--defaults] [--option NAME=on|off]... [--] LOG...\n"
      "\n"
      "Converts each NMEA log (or navigation log, when its path contains \".navi.log\")\n"
      "into a KML document next to it, or in the temporary folder when that folder\n"
      "is not writable, and prints the document's path, a tab and the number of\n"
      "positions (or entries) converted.\n"
      "\n"
      "  --defaults             start from the built-in options, not the stored ones\n"
      "  --option NAME=on|off   set one option for this run (never stored)\n"
      "  --help                 show this text\n"
      "\n"
      "Option names:\n";
  for (const auto& option : options::kOptionFields) {
    text += "  ";
    text += option.Name;
    text += '\n';
  }
  text +=
      "\n"
      "Exit status: 0 when every log converted, 1 when any failed, 2 for a wrong\n"
      "command line.\n";
  return text;
}

}  // namespace lorvane::cli
