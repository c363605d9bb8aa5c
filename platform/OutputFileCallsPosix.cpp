#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/FileSystem.h"
#include "platform/OutputFileCalls.h"
#include "platform/PosixWrite.h"
#include "platform/TemporaryFiles.h"

namespace lorvane::platform::detail {
namespace {

NewFile OpenNew(const char* path, int flags, mode_t mode) noexcept {
  NewFile made;
  made.handle = ::open(path, O_RDWR | O_CLOEXEC | flags, mode);
  if (made.handle < 0) made.systemError = errno;
  return made;
}

}  // namespace

int LastSystemError() noexcept { return errno; }

NewFile CreateNewFile(const std::string& path) noexcept {
  return OpenNew(path.c_str(), O_CREAT | O_EXCL, 0666);
}

NewFile CreateScratchFile(const std::string& folder) {
  NewFile made;
#ifdef O_TMPFILE
  made = OpenNew(folder.c_str(), O_TMPFILE, 0600);
  if (made.handle >= 0) return made;
#endif
  // Not every file system offers unnamed files: make a named one and take
  // its name away at once; for that moment it is noted like a document's.
  const std::string path = folder + UniqueFileName("lorvane-section-");
  TemporaryFiles& temporaries = LiveTemporaryFiles();
  temporaries.Create(path, [&made, &path] {
    made = OpenNew(path.c_str(), O_CREAT | O_EXCL, 0600);
    return made.handle >= 0;
  });
  if (made.handle >= 0) temporaries.Settle(path, [&path] { ::unlink(path.c_str()); });
  return made;
}

bool WriteFileAt(int handle, std::string_view bytes, std::uint64_t offset) noexcept {
  return WriteAllAt(handle, bytes, offset);
}

std::int64_t ReadFileAt(int handle, std::span<char> buffer, std::uint64_t offset) noexcept {
  return ReadSomeAt(handle, buffer, offset);
}

bool ResizeFile(int handle, std::uint64_t size) noexcept {
  return ::ftruncate(handle, static_cast<off_t>(size)) == 0;
}

bool CopyInSystem(int from, int to, std::uint64_t at, std::uint64_t size,
                  std::uint64_t& copied) noexcept {
  loff_t offset = 0;
  auto target = static_cast<loff_t>(at);
  const auto end = static_cast<loff_t>(size);
  // copy_file_range moves the bytes inside the kernel (or shares the blocks,
  // on file systems that can); where it is not offered, or not between these
  // two files, the caller copies the rest through a buffer as usual.
  bool failed = false;
  while (offset < end) {
    const ssize_t count =
        ::copy_file_range(from, &offset, to, &target, static_cast<std::size_t>(end - offset), 0);
    if (count > 0) continue;
    if (count < 0 && errno == EINTR) continue;
    failed = count < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS &&
             errno != EOPNOTSUPP && errno != EPERM && errno != EBADF;
    break;
  }
  copied = static_cast<std::uint64_t>(offset);
  return !failed;
}

bool CloseFile(int handle) noexcept { return ::close(handle) == 0; }

bool RenameOver(const std::string& from, const std::string& to) noexcept {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

FileProblem RenameProblem(int systemError, const std::string&) noexcept {
  return FileProblemOf(systemError);
}

}  // namespace lorvane::platform::detail
