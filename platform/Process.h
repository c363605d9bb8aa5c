// The running process, as the operating system sees it.
#pragma once

#include <cstdint>

namespace lorvane::platform {

// The system's number for this process.
std::uint64_t ProcessId() noexcept;

// Makes a write past the process's file-size limit fail with an error,
// which a conversion reports and cleans up after, instead of ending the
// process in the middle of a document. Does nothing where the system has no
// such limit.
void KeepRunningPastFileSizeLimit() noexcept;

}  // namespace lorvane::platform
