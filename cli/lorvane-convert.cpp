// lorvane-convert: the command-line converter for batches and servers.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConvertCommand.h"
#include "cli/Interruption.h"
#include "platform/Process.h"

int main(int argc, char* argv[]) {
  lorvane::platform::KeepRunningPastFileSizeLimit();
  const std::vector<std::string> arguments = lorvane::platform::ProgramParameters(argc, argv);
  const lorvane::cli::ParseResult parsed = lorvane::cli::ParseCommandLine(arguments);
  if (!parsed.Command) {
    std::cerr << "lorvane-convert: " << parsed.Error << "\n\n" << lorvane::cli::UsageText();
    return 2;
  }
  if (parsed.Command->ShowHelp) {
    std::cout << lorvane::cli::UsageText();
    return 0;
  }
  if (parsed.Command->ShowVersion) {
    std::cout << lorvane::cli::VersionText();
    return 0;
  }
  // Only conversions leave files to remove; before them a signal's own
  // action ends the program as well.
  const lorvane::cli::EndOnStopRequests endOnStopRequests;
  return lorvane::cli::RunConversions(*parsed.Command, std::cout, std::cerr);
}
