#include <unistd.h>

#include <csignal>

#include "platform/Process.h"

namespace lorvane::platform {

std::uint64_t ProcessId() noexcept { return static_cast<std::uint64_t>(::getpid()); }

void KeepRunningPastFileSizeLimit() noexcept { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace lorvane::platform
