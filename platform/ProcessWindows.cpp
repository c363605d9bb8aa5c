#include <windows.h>

#include "platform/Process.h"
#include "platform/WideText.h"

namespace lorvane::platform {

std::uint64_t ProcessId() noexcept { return ::GetCurrentProcessId(); }

// Windows has no per-process file-size limit: a full disk is the only bound,
// and it fails the write itself.
void KeepRunningPastFileSizeLimit() noexcept {}

std::vector<std::string> ProgramParameters(int, char**) { return WideCommandLineParameters(); }

}  // namespace lorvane::platform
