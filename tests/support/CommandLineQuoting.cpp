#include "support/CommandLineQuoting.h"

namespace lorvane::support {

void AppendQuoted(std::string& commandLine, const std::string& argument) {
  if (!commandLine.empty()) commandLine += ' ';
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    commandLine += argument;
    return;
  }
  commandLine += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    commandLine.append(backslashes, '\\');
    backslashes = 0;
    commandLine += c;
  }
  commandLine.append(backslashes * 2, '\\');
  commandLine += '"';
}

std::string QuotedCommandLine(const std::vector<std::string>& words) {
  std::string commandLine;
  for (const std::string& word : words) AppendQuoted(commandLine, word);
  return commandLine;
}

}  // namespace lorvane::support
