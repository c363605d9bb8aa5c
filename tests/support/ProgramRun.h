// Running a program of the build the way a user's shell would.
#pragma once

#include <string>
#include <vector>

namespace lorvane::support {

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` (each passed as one argument, never
// interpreted by a shell), in `workingFolder` when it is not empty, and
// collects its exit code and both outputs, read as text (a Windows program's
// CRLF line ends read as LF). The environment entries given ("NAME=value")
// are added to the test's own environment, in place of its own of the same
// name.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder = {},
                         const std::vector<std::string>& environment = {});

}  // namespace lorvane::support
