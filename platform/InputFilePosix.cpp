/*
 * Opens the log read-only, accepts only a regular file, takes its size once from fstat and hints
 * sequential reading; Read returns whatever one read call gives, retrying only after a signal
 * interruption.
 */
#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ConversionError.h"

namespace lorvane::platform {

InputFile::InputFile(const std::string& path) {
  handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle_ < 0) {
    throw FileError("cannot open " + path, FileRole::Log, errno);
  }
  struct stat status {};
  // Closed here because a throwing constructor runs no destructor; a failed fstat leaves the
  // zeroed mode, so the problem is Unknown.
  if (::fstat(handle_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(handle_);
    throw ConversionError("cannot read " + path + ": not a regular file", FileRole::Log,
                          S_ISDIR(status.st_mode) ? FileProblem::Folder : FileProblem::Unknown);
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

InputFile::~InputFile() {
  if (handle_ >= 0) ::close(handle_);
}

std::size_t InputFile::Read(std::span<char> buffer) {
  for (;;) {
    const ssize_t count = ::read(handle_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) {
      throw FileError("cannot read the log", FileRole::Log, errno);
    }
  }
}

}  // namespace lorvane::platform
