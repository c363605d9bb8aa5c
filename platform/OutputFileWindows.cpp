#include <fcntl.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/ConversionError.h"
#include "platform/FileHandleWindows.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/TemporaryFiles.h"

namespace lorvane::platform {
namespace {

std::string LastErrorText() { return detail::WindowsErrorText(::GetLastError()); }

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
  std::string message = kEnding;
  const bool created = temporaries_.Create(temporaryPath_, [this, &message] {
    // Shared for deleting only: a process that is asked to stop removes the
    // file while a conversion still writes it (the name goes when the last
    // handle closes, at the latest when the process ends).
    const HANDLE file =
        ::CreateFileA(temporaryPath_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      message = LastErrorText();
      return false;
    }
    handle_ = detail::DescriptorFromHandle(file, _O_RDWR);
    if (handle_ < 0) {
      ::DeleteFileA(temporaryPath_.c_str());
      message = "too many open files";
      return false;
    }
    return true;
  });
  if (!created) {
    temporaryPath_.clear();
    throw ConversionError("cannot create " + targetPath_ + ": " + message);
  }
}

ReplacingOutputFile::~ReplacingOutputFile() { Discard(); }

void ReplacingOutputFile::Write(std::string_view bytes) { WriteAt(size_, bytes); }

void ReplacingOutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (handle_ < 0 ||
      !detail::WriteHandle(detail::HandleOf(handle_), bytes.data(), bytes.size(), &offset)) {
    throw ConversionError("cannot write " + targetPath_ + ": " + LastErrorText());
  }
  size_ = std::max(size_, offset + bytes.size());
}

std::size_t ReplacingOutputFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const std::int64_t count =
      handle_ < 0
          ? -1
          : detail::ReadHandle(detail::HandleOf(handle_), buffer.data(), buffer.size(), &offset);
  if (count < 0) throw ConversionError("cannot read " + targetPath_ + ": " + LastErrorText());
  return static_cast<std::size_t>(count);
}

void ReplacingOutputFile::Resize(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (handle_ < 0 || !::SetFileInformationByHandle(detail::HandleOf(handle_), FileEndOfFileInfo,
                                                   &end, sizeof end)) {
    throw ConversionError("cannot write " + targetPath_ + ": " + LastErrorText());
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
  if (handle_ < 0) throw ConversionError("cannot write " + targetPath_ + ": already closed");
  const int handle = handle_;
  handle_ = -1;
  if (!detail::CloseDescriptor(handle)) {
    const std::string message = LastErrorText();
    Discard();
    throw ConversionError("cannot write " + targetPath_ + ": " + message);
  }
  std::string message;
  const bool settled = temporaries_.Settle(temporaryPath_, [this, &message] {
    if (!::MoveFileExA(temporaryPath_.c_str(), targetPath_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      message = LastErrorText();
      ::DeleteFileA(temporaryPath_.c_str());
    }
  });
  temporaryPath_.clear();
  if (!settled) message = kEnding;
  if (!message.empty()) throw ConversionError("cannot create " + targetPath_ + ": " + message);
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
    throw ConversionError("cannot create a scratch file in " + folder + ": " + LastErrorText());
  }
  handle_ = detail::DescriptorFromHandle(file, _O_RDWR);
  if (handle_ < 0) throw ConversionError("cannot create a scratch file: too many open files");
}

ScratchFile::~ScratchFile() {
  if (handle_ >= 0) detail::CloseDescriptor(handle_);
}

void ScratchFile::Append(std::string_view bytes) {
  // Written at an explicit offset: a read at an offset moves the handle's
  // own position.
  if (!detail::WriteHandle(detail::HandleOf(handle_), bytes.data(), bytes.size(), &size_)) {
    throw ConversionError("cannot write a scratch file: " + LastErrorText());
  }
  size_ += bytes.size();
}

std::size_t ScratchFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const std::int64_t count =
      detail::ReadHandle(detail::HandleOf(handle_), buffer.data(), buffer.size(), &offset);
  if (count < 0) throw ConversionError("cannot read a scratch file: " + LastErrorText());
  return static_cast<std::size_t>(count);
}

}  // namespace lorvane::platform
