// Reading and writing a POSIX file descriptor at offsets and in full.
// Internal to the platform layer's POSIX half.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string_view>

namespace lorvane::platform::detail {

// Writes all bytes, going on after partial writes and interruptions; false
// on any other error (errno tells which).
inline bool WriteAll(int handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// WriteAll at `offset`, without moving the descriptor's own position.
inline bool WriteAllAt(int handle, std::string_view bytes, std::uint64_t offset) {
  while (!bytes.empty()) {
    const ssize_t written =
        ::pwrite(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

// Reads up to `buffer.size()` bytes at `offset`, going on after
// interruptions; the count read (0 at the end), or -1 on any other error
// (errno tells which).
inline ssize_t ReadSomeAt(int handle, std::span<char> buffer, std::uint64_t offset) {
  for (;;) {
    const ssize_t count = ::pread(handle, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (count >= 0 || errno != EINTR) return count;
  }
}

}  // namespace lorvane::platform::detail
