// The open-file limit on POSIX systems: RLIMIT_NOFILE.
#include <sys/resource.h>

#include <limits>

#include "platform/FileLimit.h"

namespace lorvane::platform {
namespace {

std::size_t AsCount(rlim_t limit) noexcept {
  if (limit == RLIM_INFINITY || limit > std::numeric_limits<std::size_t>::max()) {
    return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(limit);
}

}  // namespace

std::size_t RaiseOpenFileLimit() noexcept {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // An unlimited hard limit is refused on some systems (Linux caps the
    // count at fs.nr_open): keep the soft limit then.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return AsCount(limit.rlim_cur);
}

}  // namespace lorvane::platform
