// Opening, owning and reading whole a POSIX file descriptor. Internal to the
// platform layer's POSIX half.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

namespace lorvane::platform::detail {

// An open descriptor, closed when it goes; -1 holds none.
class FileHandle {
 public:
  explicit FileHandle(int handle) noexcept : handle_(handle) {}
  ~FileHandle() {
    if (handle_ >= 0) ::close(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const noexcept { return handle_; }
  // Closes now and tells whether the system kept everything written.
  bool Close() noexcept {
    const int handle = handle_;
    handle_ = -1;
    return ::close(handle) == 0;
  }

 private:
  int handle_;
};

// ::open, going on after interruptions; -1 on any other error (errno tells
// which).
inline int OpenRetrying(const char* path, int flags, mode_t mode = 0) noexcept {
  int handle = -1;
  do {
    handle = ::open(path, flags, mode);
  } while (handle < 0 && errno == EINTR);
  return handle;
}

// The whole contents of the open file `handle`, read from its current
// position to its end. Nothing when it is anything but a regular file, when
// it holds (or grows to hold) more than `maxBytes`, or when a read fails.
inline std::optional<std::string> ReadWholeRegularFile(int handle, std::size_t maxBytes) {
  struct stat info {};
  if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(handle, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > maxBytes) return std::nullopt;
  }
}

}  // namespace lorvane::platform::detail
