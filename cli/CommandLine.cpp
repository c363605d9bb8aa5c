#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "lorvane/WebAddresses.h"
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

// Reads the job count; the error text when it is not a whole number of 1 or
// more.
std::string SetJobs(CommandLine& command, const std::string& text) {
  int jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || jobs < 1) {
    return "--jobs needs a whole number of 1 or more: " + text;
  }
  command.Jobs = jobs;
  return {};
}

// The value of an option that takes one, given as "--name VALUE" or
// "--name=VALUE"; nullopt when `argument` is not that option.
struct ValueOption {
  bool matched = false;
  bool missing = false;
  std::string value;
};

ValueOption TakeValue(const std::vector<std::string>& arguments, std::size_t& i,
                      std::string_view longName, std::string_view shortName = {}) {
  const std::string& argument = arguments[i];
  ValueOption option;
  if (argument == longName || (!shortName.empty() && argument == shortName)) {
    option.matched = true;
    if (i + 1 == arguments.size()) {
      option.missing = true;
    } else {
      option.value = arguments[++i];
    }
  } else if (argument.size() > longName.size() && argument.starts_with(longName) &&
             argument[longName.size()] == '=') {
    option.matched = true;
    option.value = argument.substr(longName.size() + 1);
  }
  return option;
}

// The options that take a value: their names, what a missing value says and
// what reads the value (giving the error text, or nothing when it was read).
struct ValueOptionRule {
  std::string_view longName;
  std::string_view shortName;
  std::string_view missingValueError;
  std::string (*read)(CommandLine&, const std::string&);
};

constexpr ValueOptionRule kValueOptions[] = {
    {"--option", {}, "--option needs NAME=on|off", AddOverride},
    {"--jobs", "-j", "--jobs needs a number", SetJobs},
};

// Reads `arguments[i]` and its value when it is an option that takes one,
// moving `i` past the value: nullopt when it is no such option, else the
// error text, empty when the value was read.
std::optional<std::string> ReadValueOption(const std::vector<std::string>& arguments,
                                           std::size_t& i, CommandLine& command) {
  for (const ValueOptionRule& rule : kValueOptions) {
    const ValueOption option = TakeValue(arguments, i, rule.longName, rule.shortName);
    if (!option.matched) continue;
    if (option.missing) return std::string(rule.missingValueError);
    return rule.read(command, option.value);
  }
  return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      command.Logs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      command.ShowHelp = true;
      continue;
    }
    if (argument == "--version") {
      command.ShowVersion = true;
      continue;
    }
    if (argument == "--defaults") {
      command.UseDefaults = true;
      continue;
    }
    if (argument == "--quiet" || argument == "-q") {
      command.Quiet = true;
      continue;
    }
    if (argument == "--open") {
      command.Open = true;
      continue;
    }
    if (std::optional<std::string> error = ReadValueOption(arguments, i, command)) {
      if (!error->empty()) return {std::nullopt, std::move(*error)};
      continue;
    }
    return {std::nullopt, "unknown option: " + argument};
  }
  if (!command.ShowHelp && !command.ShowVersion && command.Logs.empty()) {
    return {std::nullopt, "no log file given"};
  }
  return {command, {}};
}

std::string UsageText() {
  std::string text =
      "Usage: lorvane-convert [OPTIONS] [--] LOG...\n"
      "\n"
      "Converts each NMEA log (or navigation log, when its path contains \".navi.log\")\n"
      "into a KML document next to it (a KMZ archive with SelfContainedDocument),\n"
      "or in the temporary folder when that folder is not writable, and prints\n"
      "the document's path, a tab and the number of\n"
      "positions (or entries) converted: one line per log, in the order given.\n"
      "Failures are reported on standard error as \"LOG: message\".\n"
      "\n"
      "Options:\n"
      "  --defaults             start from the built-in options, not the stored ones\n"
      "  --option NAME=on|off   set one option for this run (never stored)\n"
      "  -j, --jobs N           convert up to N logs at once (default 1)\n"
      "  -q, --quiet            show no progress bar\n"
      "  --open                 open each document with the desktop's viewer, or\n"
      "                         its folder when StartGoogleEarthAfterConversion\n"
      "                         is off\n"
      "  -h, --help             show this text\n"
      "  --version              show the program's name and version\n"
      "  --                     take every later argument as a log\n"
      "\n"
      "On a terminal, standard error shows a progress bar per log (positions so\n"
      "far and the share of the log read); it never appears in pipes or files.\n"
      "\n"
      "Option names, their built-in default and what they do when on (stored by\n"
      "the window; --option changes them for one run):\n";
  const options::ConversionOptions defaults;
  constexpr std::size_t kNameWidth = 38;
  for (const auto& option : options::kOptionFields) {
    std::string line = "  " + std::string(option.Name);
    line.resize(std::max(line.size() + 1, kNameWidth), ' ');
    line += defaults.*(option.Field) ? "on   " : "off  ";
    line += option.Meaning;
    text += line + '\n';
  }
  text +=
      "\n"
      "Exit status: 0 when every log converted, 1 when any failed, 2 for a wrong\n"
      "command line.\n";
  return text;
}

std::string VersionText() { return "lorvane-convert " + std::string(kProgramVersion) + "\n"; }

}  // namespace lorvane::cli
