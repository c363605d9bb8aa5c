// The registry file on POSIX systems: reading it whole, writing it anew.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/FileSystem.h"
#include "platform/PosixFileHandle.h"
#include "platform/PosixWrite.h"
#include "platform/RegistryFile.h"
#include "platform/RegistryText.h"

namespace lorvane::platform {
namespace {

using detail::FileHandle;
using detail::OpenRetrying;
using detail::WriteAll;

constexpr std::string_view kCurrentUserRoot = "HKEY_CURRENT_USER";

// Far beyond any settings file; a larger one is not read into memory.
constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

bool IsValidKeyPath(std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  if (path.find("\\\\") != std::string_view::npos) return false;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// A link is followed, so that a store kept elsewhere (say, in a folder of
// shared settings) is updated there instead of being replaced by a file.
std::string FollowLink(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) return path;
  std::string resolved(target);
  std::free(target);
  return resolved;
}

enum class ReadOutcome { Read, Missing, Failed };

// Reads the whole file. It is opened for writing as well, because a store
// that could not be saved is not used at all, as with a registry key that
// cannot be opened for all access.
ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes) {
  const FileHandle file(OpenRetrying(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  std::optional<std::string> read = detail::ReadWholeRegularFile(file.Get(), kLargestFile);
  if (!read) return ReadOutcome::Failed;
  bytes = std::move(*read);
  return ReadOutcome::Read;
}

// Creates `folder` and the folders above it that are missing, private to the
// user as configuration folders should be.
bool CreateFolders(const std::string& folder) {
  for (std::size_t end = 1; end <= folder.size(); ++end) {
    if (end == folder.size() || IsPathSeparator(folder[end])) {
      ::mkdir(folder.substr(0, end).c_str(), 0700);  // existing ones fail harmlessly
    }
  }
  return FolderExists(folder);
}

// Puts `bytes` in place of the file at `path`: a new file in the same folder
// (so that the rename stays on one file system), flushed to the disk, then
// renamed over the old one.
bool ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::size_t nameStart = FileNameStart(path);
  const std::string folder = path.substr(0, nameStart);
  if (!folder.empty() && !CreateFolders(folder)) return false;
  const std::string temporary = HiddenNameBeside(path, ".tmp-");
  FileHandle file(
      OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (file.Get() < 0) return false;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(file.Get(), old.st_mode & 07777);  // the user's choice of rights stays
  }
  const bool written = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0 && file.Close() &&
                       ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!written) ::unlink(temporary.c_str());
  return written;
}

class FileRegistryKey final : public RegistryKey {
 public:
  FileRegistryKey(std::string filePath, std::string keyPath, RegistryText text)
      : filePath_(std::move(filePath)), keyPath_(std::move(keyPath)), text_(std::move(text)) {}
  ~FileRegistryKey() override { Close(); }
  FileRegistryKey(const FileRegistryKey&) = delete;
  FileRegistryKey& operator=(const FileRegistryKey&) = delete;

  bool ValueExists(std::string_view name) noexcept override {
    return text_.FindValue(keyPath_, name) != nullptr;
  }

  std::optional<std::uint32_t> ReadDword(std::string_view name) noexcept override {
    const RegistryValue* value = text_.FindValue(keyPath_, name);
    if (value == nullptr || value->Type != kRegDword || value->Data.size() != 4) {
      return std::nullopt;
    }
    std::uint32_t number = 0;
    for (std::size_t i = 4; i > 0; --i) {
      number = (number << 8) | static_cast<unsigned char>(value->Data[i - 1]);
    }
    return number;
  }

  bool WriteDword(std::string_view name, std::uint32_t value) noexcept override {
    if (closed_) return false;
    try {
      if (!text_.SetDword(keyPath_, name, value)) return false;
    } catch (...) {
      return false;
    }
    changed_ = true;
    return true;
  }

  bool Close() noexcept override {
    if (closed_) return true;
    closed_ = true;
    if (!changed_) return true;
    try {
      return ReplaceFile(filePath_, text_.ToText());
    } catch (...) {
      return false;
    }
  }

 private:
  std::string filePath_;
  std::string keyPath_;
  RegistryText text_;
  bool changed_ = false;
  bool closed_ = false;
};

}  // namespace

FileRegistry::FileRegistry(std::string filePath) : filePath_(std::move(filePath)) {}

std::unique_ptr<RegistryKey> FileRegistry::CreateKey(std::string_view path) noexcept {
  try {
    if (filePath_.empty() || !IsValidKeyPath(path)) return nullptr;
    const std::string filePath = FollowLink(filePath_);
    const std::string keyPath = std::string(kCurrentUserRoot) + "\\" + std::string(path);
    std::string bytes;
    std::optional<RegistryText> text;
    switch (ReadWholeFile(filePath, bytes)) {
      case ReadOutcome::Missing:
        text = RegistryText::Empty();
        break;
      case ReadOutcome::Read:
        text = RegistryText::Parse(bytes);
        break;
      case ReadOutcome::Failed:
        break;
    }
    // A file that cannot be read or understood is somebody's data: it is
    // neither used nor ever written over.
    if (!text) return nullptr;
    if (!text->HasKey(keyPath)) {
      // Like the registry, the key exists from the moment it is opened.
      if (!text->AddKey(keyPath) || !ReplaceFile(filePath, text->ToText())) return nullptr;
    }
    return std::make_unique<FileRegistryKey>(filePath, keyPath, std::move(*text));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace lorvane::platform
