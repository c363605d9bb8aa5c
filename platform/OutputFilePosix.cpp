#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/ConversionError.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/PosixWrite.h"
#include "platform/TemporaryFiles.h"

namespace lorvane::platform {
namespace {

using detail::ReadSomeAt;
using detail::WriteAll;
using detail::WriteAllAt;

// The failure of the document's files that `action` on `path` met, with the
// system's reason. The arguments make no allocation, so that the reason is
// the failed call's even where it is read from errno or the thread's last
// error as the default.
ConversionError DocumentError(std::string_view action, std::string_view path,
                              int systemError = errno) {
  std::string what(action);
  what += path;
  return FileError(what, FileRole::Document, systemError);
}

// Why no file is made or put in place once the process is ending.
constexpr const char* kEnding = "the program is ending";

}  // namespace

ReplacingOutputFile::ReplacingOutputFile(std::string targetPath, TemporaryFiles& temporaries)
    : targetPath_(std::move(targetPath)), temporaries_(temporaries) {
  // In the target's own folder, so that the final rename is atomic.
  temporaryPath_ = HiddenNameBeside(targetPath_, ".part-");
  int error = 0;
  const bool created = temporaries_.Create(temporaryPath_, [this, &error] {
    handle_ = ::open(temporaryPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle_ < 0) error = errno;
    return handle_ >= 0;
  });
  if (!created) {
    temporaryPath_.clear();
    if (error != 0) throw DocumentError("cannot create ", targetPath_, error);
    throw ConversionError("cannot create " + targetPath_ + ": " + kEnding, FileRole::Document);
  }
}

ReplacingOutputFile::~ReplacingOutputFile() { Discard(); }

void ReplacingOutputFile::Write(std::string_view bytes) { WriteAt(size_, bytes); }

void ReplacingOutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (handle_ < 0 || !WriteAllAt(handle_, bytes, offset)) {
    throw DocumentError("cannot write ", targetPath_);
  }
  size_ = std::max(size_, offset + bytes.size());
}

std::size_t ReplacingOutputFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const ssize_t count = ReadSomeAt(handle_, buffer, offset);
  if (count < 0) throw DocumentError("cannot read ", targetPath_);
  return static_cast<std::size_t>(count);
}

void ReplacingOutputFile::Resize(std::uint64_t size) {
  if (handle_ < 0 || ::ftruncate(handle_, static_cast<off_t>(size)) != 0) {
    throw DocumentError("cannot write ", targetPath_);
  }
  size_ = size;
}

void ReplacingOutputFile::WriteFrom(const ScratchFile& source) {
  if (handle_ < 0)
    throw ConversionError("cannot write " + targetPath_ + ": already closed", FileRole::Document);
  loff_t offset = 0;
  auto target = static_cast<loff_t>(size_);
  const auto size = static_cast<loff_t>(source.Size());
  // copy_file_range moves the bytes inside the kernel (or shares the blocks,
  // on file systems that can); where it is not offered, or not between these
  // two files, the bytes go through a buffer as usual.
  while (offset < size) {
    const ssize_t copied = ::copy_file_range(source.handle_, &offset, handle_, &target,
                                             static_cast<std::size_t>(size - offset), 0);
    if (copied > 0) {
      size_ = static_cast<std::uint64_t>(target);
      continue;
    }
    if (copied < 0 && errno == EINTR) continue;
    if (copied == 0 || errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
        errno == EOPNOTSUPP || errno == EPERM || errno == EBADF) {
      break;
    }
    throw DocumentError("cannot write ", targetPath_);
  }
  std::vector<char> block;
  while (offset < size) {
    if (block.empty()) block.resize(256u << 10);
    const std::size_t count = source.ReadAt(static_cast<std::uint64_t>(offset), block);
    if (count == 0) break;
    Write(std::string_view(block.data(), count));
    offset += static_cast<loff_t>(count);
  }
}

void ReplacingOutputFile::Commit() {
  if (handle_ < 0)
    throw ConversionError("cannot write " + targetPath_ + ": already closed", FileRole::Document);
  const int handle = handle_;
  handle_ = -1;
  if (::close(handle) != 0) {
    const int error = errno;
    Discard();
    throw DocumentError("cannot write ", targetPath_, error);
  }
  int error = 0;
  const bool settled = temporaries_.Settle(temporaryPath_, [this, &error] {
    if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
      error = errno;
      ::unlink(temporaryPath_.c_str());
    }
  });
  temporaryPath_.clear();
  if (!settled) {
    throw ConversionError("cannot create " + targetPath_ + ": " + kEnding, FileRole::Document);
  }
  if (error != 0) throw DocumentError("cannot create ", targetPath_, error);
}

void ReplacingOutputFile::Discard() noexcept {
  if (handle_ >= 0) {
    ::close(handle_);
    handle_ = -1;
  }
  if (!temporaryPath_.empty()) {
    temporaries_.Settle(temporaryPath_, [this] { ::unlink(temporaryPath_.c_str()); });
    temporaryPath_.clear();
  }
}

ScratchFile::ScratchFile() {
  const std::string folder = TempFolder();
#ifdef O_TMPFILE
  handle_ = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
#endif
  if (handle_ < 0) {
    // Not every file system offers unnamed files: make a named one and take
    // its name away at once; for that moment it is noted like a document's.
    const std::string path = folder + UniqueFileName("lorvane-section-");
    TemporaryFiles& temporaries = LiveTemporaryFiles();
    temporaries.Create(path, [this, &path] {
      handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      return handle_ >= 0;
    });
    if (handle_ >= 0) temporaries.Settle(path, [&path] { ::unlink(path.c_str()); });
  }
  if (handle_ < 0) {
    throw DocumentError("cannot create a scratch file in ", folder);
  }
}

ScratchFile::~ScratchFile() {
  if (handle_ >= 0) ::close(handle_);
}

void ScratchFile::Append(std::string_view bytes) {
  if (!WriteAll(handle_, bytes)) {
    throw DocumentError("cannot write a scratch file", {});
  }
  size_ += bytes.size();
}

std::size_t ScratchFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const ssize_t count = ReadSomeAt(handle_, buffer, offset);
  if (count < 0) throw DocumentError("cannot read a scratch file", {});
  return static_cast<std::size_t>(count);
}

}  // namespace lorvane::platform
