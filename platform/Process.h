// The running process, as the operating system sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lorvane::platform {

// The system's number for this process.
std::uint64_t ProcessId() noexcept;

// Makes a write past the process's file-size limit fail with an error,
// which a conversion reports and cleans up after, instead of ending the
// process in the middle of a document. Does nothing where the system has no
// such limit.
void KeepRunningPastFileSizeLimit() noexcept;

// The program's parameters, without its own name, as UTF-8 texts: on POSIX
// systems the bytes of `argv` as they are; on Windows the wide command line,
// so that a name in any script reaches the program whatever the system's
// code page.
std::vector<std::string> ProgramParameters(int argc, char** argv);

}  // namespace lorvane::platform
