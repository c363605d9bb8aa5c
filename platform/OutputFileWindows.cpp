#include <fcntl.h>
#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/ConversionError.h"
#include "platform/FileHandleWindows.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/TemporaryFiles.h"

namespace lorvane::platform {
namespace {

// The failure of the document's files that `action` on `path` met, with the
// system's reason. The arguments make no allocation, so that the reason is
// the failed call's even where it is read from errno or the thread's last
// error as the default.
ConversionError DocumentError(std::string_view action, std::string_view path,
                              int systemError = static_cast<int>(::GetLastError())) {
  std::string what(action);
  what += path;
  return FileError(what, FileRole::Document, systemError);
}

// Windows answers "access denied" when the document's name belongs to a
// folder; the folder is the reason a user can act on, so it is named.
ConversionError ReplaceError(const std::string& targetPath, int systemError) {
  const DWORD attributes = ::GetFileAttributesA(targetPath.c_str());
  if (systemError == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return ConversionError("cannot create " + targetPath + ": " + SystemErrorText(systemError),
                           FileRole::Document, FileProblem::Folder);
  }
  return DocumentError("cannot create ", targetPath, systemError);
}

// Why no file is made or put in place once the process is ending.
constexpr const char* kEnding = "the program is ending";

// Copies go through a buffer of this size.
constexpr std::size_t kCopyBlock = 256u << 10;

}  // namespace

ReplacingOutputFile::ReplacingOutputFile(std::string targetPath, TemporaryFiles& temporaries)
    : targetPath_(std::move(targetPath)), temporaries_(temporaries) {
  // In the target's folder, so that the final move stays on one volume and
  // replaces the target in one step.
  temporaryPath_ = HiddenNameBeside(targetPath_, ".part-");
  int error = 0;
  bool tooManyOpenFiles = false;
  const bool created = temporaries_.Create(temporaryPath_, [this, &error, &tooManyOpenFiles] {
    // Shared for deleting only: a process that is asked to stop removes the
    // file while a conversion still writes it (the name goes when the last
    // handle closes, at the latest when the process ends).
    const HANDLE file =
        ::CreateFileA(temporaryPath_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = static_cast<int>(::GetLastError());
      return false;
    }
    handle_ = detail::DescriptorFromHandle(file, _O_RDWR);
    if (handle_ < 0) {
      ::DeleteFileA(temporaryPath_.c_str());
      tooManyOpenFiles = true;
      return false;
    }
    return true;
  });
  if (!created) {
    temporaryPath_.clear();
    if (error != 0) throw DocumentError("cannot create ", targetPath_, error);
    throw ConversionError("cannot create " + targetPath_ + ": " +
                              (tooManyOpenFiles ? "too many open files" : kEnding),
                          FileRole::Document);
  }
}

ReplacingOutputFile::~ReplacingOutputFile() { Discard(); }

void ReplacingOutputFile::Write(std::string_view bytes) { WriteAt(size_, bytes); }

void ReplacingOutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (handle_ < 0 ||
      !detail::WriteHandle(detail::HandleOf(handle_), bytes.data(), bytes.size(), &offset)) {
    throw DocumentError("cannot write ", targetPath_);
  }
  size_ = std::max(size_, offset + bytes.size());
}

std::size_t ReplacingOutputFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const std::int64_t count =
      handle_ < 0
          ? -1
          : detail::ReadHandle(detail::HandleOf(handle_), buffer.data(), buffer.size(), &offset);
  if (count < 0) throw DocumentError("cannot read ", targetPath_);
  return static_cast<std::size_t>(count);
}

void ReplacingOutputFile::Resize(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (handle_ < 0 || !::SetFileInformationByHandle(detail::HandleOf(handle_), FileEndOfFileInfo,
                                                   &end, sizeof end)) {
    throw DocumentError("cannot write ", targetPath_);
  }
  size_ = size;
}

void ReplacingOutputFile::WriteFrom(const ScratchFile& source) {
  std::vector<char> block(kCopyBlock);
  for (std::uint64_t offset = 0; offset < source.Size();) {
    const std::size_t count = source.ReadAt(offset, block);
    if (count == 0) break;
    Write(std::string_view(block.data(), count));
    offset += count;
  }
}

void ReplacingOutputFile::Commit() {
  if (handle_ < 0)
    throw ConversionError("cannot write " + targetPath_ + ": already closed", FileRole::Document);
  const int handle = handle_;
  handle_ = -1;
  if (!detail::CloseDescriptor(handle)) {
    const int error = static_cast<int>(::GetLastError());
    Discard();
    throw DocumentError("cannot write ", targetPath_, error);
  }
  int error = 0;
  const bool settled = temporaries_.Settle(temporaryPath_, [this, &error] {
    if (!::MoveFileExA(temporaryPath_.c_str(), targetPath_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      error = static_cast<int>(::GetLastError());
      ::DeleteFileA(temporaryPath_.c_str());
    }
  });
  temporaryPath_.clear();
  if (!settled) {
    throw ConversionError("cannot create " + targetPath_ + ": " + kEnding, FileRole::Document);
  }
  if (error != 0) throw ReplaceError(targetPath_, error);
}

void ReplacingOutputFile::Discard() noexcept {
  if (handle_ >= 0) {
    detail::CloseDescriptor(handle_);
    handle_ = -1;
  }
  if (!temporaryPath_.empty()) {
    temporaries_.Settle(temporaryPath_, [this] { ::DeleteFileA(temporaryPath_.c_str()); });
    temporaryPath_.clear();
  }
}

ScratchFile::ScratchFile() {
  const std::string folder = TempFolder();
  // The system removes the file when its last handle closes, also when the
  // program dies: nothing is left behind to clean up.
  const std::string path = folder + UniqueFileName("lorvane-section-");
  const HANDLE file =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw DocumentError("cannot create a scratch file in ", folder);
  }
  handle_ = detail::DescriptorFromHandle(file, _O_RDWR);
  if (handle_ < 0)
    throw ConversionError("cannot create a scratch file: too many open files", FileRole::Document);
}

ScratchFile::~ScratchFile() {
  if (handle_ >= 0) detail::CloseDescriptor(handle_);
}

void ScratchFile::Append(std::string_view bytes) {
  // Written at an explicit offset: a read at an offset moves the handle's
  // own position.
  if (!detail::WriteHandle(detail::HandleOf(handle_), bytes.data(), bytes.size(), &size_)) {
    throw DocumentError("cannot write a scratch file", {});
  }
  size_ += bytes.size();
}

std::size_t ScratchFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const std::int64_t count =
      detail::ReadHandle(detail::HandleOf(handle_), buffer.data(), buffer.size(), &offset);
  if (count < 0) throw DocumentError("cannot read a scratch file", {});
  return static_cast<std::size_t>(count);
}

}  // namespace lorvane::platform
