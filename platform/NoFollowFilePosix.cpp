#include "platform/NoFollowFile.h"

#include <fcntl.h>

#include "platform/PosixFileHandle.h"

namespace lorvane::platform {

std::optional<std::string> ReadRegularFileNoFollow(const std::string& path, std::size_t maxBytes) {
  // O_NOFOLLOW refuses a link as the last part of the path; O_NONBLOCK keeps
  // a FIFO from stopping the thread at open.
  const detail::FileHandle file(
      detail::OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return std::nullopt;
  return detail::ReadWholeRegularFile(file.Get(), maxBytes);
}

}  // namespace lorvane::platform
