// The arguments of lorvane-convert.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lorvane::cli {

struct CommandLine {
  bool ShowHelp = false;
  bool ShowVersion = false;
  // Start from the built-in defaults instead of the stored options.
  bool UseDefaults = false;
  // --option NAME=on|off, in the order given; later ones win.
  std::vector<std::pair<std::string, bool>> OptionOverrides;
  // How many logs are converted at once (--jobs N), 1 or more.
  int Jobs = 1;
  // No progress bar, even on a terminal.
  bool Quiet = false;
  // Hand each finished document (or its folder) to the desktop.
  bool Open = false;
  std::vector<std::string> Logs;
};

struct ParseResult {
  std::optional<CommandLine> Command;
  std::string Error;  // why the command line was refused, when Command is empty
};

// Reads the arguments after the program name. Unknown options, unknown option
// names, values other than on/off, a job count that is not a whole number of
// 1 or more, and a missing log are refused.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

// The text of --version: the program's name and version.
std::string VersionText();

}  // namespace lorvane::cli
