// A Windows command line made of separate words, for starting a program of
// the build as a user's shell would (CreateProcess takes one line, which the
// started program's C runtime splits back into its words).
#pragma once

#include <string>
#include <vector>

namespace lorvane::support {

// Appends `argument` to `commandLine` (after a blank when the line is not
// empty) in the form that the C runtime's command-line parser splits back
// into the same text: quoted when it holds blanks or quotes or is empty,
// with the backslashes before a quote (and at the end) doubled.
void AppendQuoted(std::string& commandLine, const std::string& argument);

// The command line of `words`, each one argument.
std::string QuotedCommandLine(const std::vector<std::string>& words);

}  // namespace lorvane::support
