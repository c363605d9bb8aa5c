/*
 * Answers the POSIX process queries directly from the system: the process number, ignoring
 * SIGXFSZ, and argv's bytes copied unchanged.
 */
#include <unistd.h>

#include <csignal>

#include "platform/Process.h"

namespace lorvane::platform {

std::uint64_t ProcessId() noexcept { return static_cast<std::uint64_t>(::getpid()); }

void KeepRunningPastFileSizeLimit() noexcept { std::signal(SIGXFSZ, SIG_IGN); }

std::vector<std::string> ProgramParameters(int argc, char** argv) {
  // Starting at argv + 1 skips the program's name; with argc 1 the range is empty and no
  // parameters are returned.
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace lorvane::platform
