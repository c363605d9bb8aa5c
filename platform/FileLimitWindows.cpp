// Windows has no per-process limit of open sockets to raise: a process holds
// as many handles as its memory allows.
#include <limits>

#include "platform/FileLimit.h"

namespace lorvane::platform {

std::size_t RaiseOpenFileLimit() noexcept { return std::numeric_limits<std::size_t>::max(); }

}  // namespace lorvane::platform
