#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AsciiText.h"
#include "web/Answer.h"
#include "web/ServedFolder.h"

namespace lorvane::web {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsServableName(std::string_view name) noexcept {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (const char c : name) {
    if (!platform::IsAsciiLetterOrDigit(c) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

std::optional<std::string_view> ServedContentType(std::string_view name) noexcept {
  if (name.ends_with(".png")) return kPngType;
  if (name.ends_with(".md")) return kPlainType;
  return std::nullopt;
}

std::optional<std::string> ReadServedFile(const std::string& folder, std::string_view name) {
  if (!IsServableName(name) || !ServedContentType(name)) return std::nullopt;
  const std::string path = folder + "/" + std::string(name);
  // O_NOFOLLOW refuses a link as the last part of the path, and the name is
  // the only part that a request chooses. O_NONBLOCK keeps a FIFO planted in
  // the folder from stopping the thread at open.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > static_cast<off_t>(kMaxServedFileBytes)) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace lorvane::web
