// Reading a file whose name a stranger chose: the name itself is never a
// symbolic link that leads elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lorvane::platform {

// The bytes of the regular file at `path`, read whole. Nothing when the last
// part of the path is a symbolic link (never followed, wherever it points),
// when the file is missing or anything but a regular file, or when it holds
// more than `maxBytes`. Opening never waits: a FIFO planted there does not
// hold the caller up.
std::optional<std::string> ReadRegularFileNoFollow(const std::string& path, std::size_t maxBytes);

}  // namespace lorvane::platform
