#include "platform/OutputFile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/ConversionError.h"
#include "platform/FileSystem.h"
#include "platform/OutputFileCalls.h"
#include "platform/TemporaryFiles.h"

namespace lorvane::platform {
namespace {

// The failure of the document's files that `action` on `path` met, with the
// system's reason. The arguments make no allocation, so that the reason is
// the failed call's even where it is the last system error as the default.
ConversionError DocumentError(std::string_view action, std::string_view path,
                              int systemError = detail::LastSystemError()) {
  std::string what(action);
  what += path;
  return FileError(what, FileRole::Document, systemError);
}

// The document was used after Commit() had closed it.
ConversionError ClosedError(std::string_view action, const std::string& path) {
  std::string what(action);
  what += path;
  return ConversionError(what + ": already closed", FileRole::Document);
}

// Why no file is made or put in place once the process is ending.
constexpr const char* kEnding = "the program is ending";

// What the system does not copy by itself goes through a buffer of this size.
constexpr std::size_t kCopyBlock = 256u << 10;

}  // namespace

ReplacingOutputFile::ReplacingOutputFile(std::string targetPath, TemporaryFiles& temporaries)
    : targetPath_(std::move(targetPath)), temporaries_(temporaries) {
  // In the target's own folder, so that the final rename stays on one file
  // system and replaces the target in one step.
  temporaryPath_ = HiddenNameBeside(targetPath_, ".part-");
  detail::NewFile made;
  const bool created = temporaries_.Create(temporaryPath_, [this, &made] {
    made = detail::CreateNewFile(temporaryPath_);
    return made.handle >= 0;
  });
  if (!created) {
    temporaryPath_.clear();
    if (made.systemError == detail::kNoDescriptorLeft) {
      throw ConversionError("cannot create " + targetPath_ + ": too many open files",
                            FileRole::Document);
    }
    if (made.systemError != 0) throw DocumentError("cannot create ", targetPath_, made.systemError);
    throw ConversionError("cannot create " + targetPath_ + ": " + kEnding, FileRole::Document);
  }
  handle_ = made.handle;
}

ReplacingOutputFile::~ReplacingOutputFile() { Discard(); }

void ReplacingOutputFile::Write(std::string_view bytes) { WriteAt(size_, bytes); }

void ReplacingOutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (handle_ < 0) throw ClosedError("cannot write ", targetPath_);
  if (!detail::WriteFileAt(handle_, bytes, offset)) {
    throw DocumentError("cannot write ", targetPath_);
  }
  size_ = std::max(size_, offset + bytes.size());
}

std::size_t ReplacingOutputFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  if (handle_ < 0) throw ClosedError("cannot read ", targetPath_);
  const std::int64_t count = detail::ReadFileAt(handle_, buffer, offset);
  if (count < 0) throw DocumentError("cannot read ", targetPath_);
  return static_cast<std::size_t>(count);
}

void ReplacingOutputFile::Resize(std::uint64_t size) {
  if (handle_ < 0) throw ClosedError("cannot write ", targetPath_);
  if (!detail::ResizeFile(handle_, size)) throw DocumentError("cannot write ", targetPath_);
  size_ = size;
}

void ReplacingOutputFile::WriteFrom(const ScratchFile& source) {
  if (handle_ < 0) throw ClosedError("cannot write ", targetPath_);
  // The system copies what it can between the two files by itself; the
  // rest goes through this program's memory.
  std::uint64_t offset = 0;
  const bool copied = detail::CopyInSystem(source.handle_, handle_, size_, source.Size(), offset);
  size_ += offset;
  if (!copied) throw DocumentError("cannot write ", targetPath_);
  std::vector<char> block;
  while (offset < source.Size()) {
    if (block.empty()) block.resize(kCopyBlock);
    const std::size_t count = source.ReadAt(offset, block);
    if (count == 0) break;
    Write(std::string_view(block.data(), count));
    offset += count;
  }
}

void ReplacingOutputFile::Commit() {
  if (handle_ < 0) throw ClosedError("cannot write ", targetPath_);
  const int handle = handle_;
  handle_ = -1;
  if (!detail::CloseFile(handle)) {
    const int error = detail::LastSystemError();
    Discard();
    throw DocumentError("cannot write ", targetPath_, error);
  }
  int error = 0;
  const bool settled = temporaries_.Settle(temporaryPath_, [this, &error] {
    if (!detail::RenameOver(temporaryPath_, targetPath_)) {
      error = detail::LastSystemError();
      RemoveFile(temporaryPath_);
    }
  });
  temporaryPath_.clear();
  if (!settled) {
    throw ConversionError("cannot create " + targetPath_ + ": " + kEnding, FileRole::Document);
  }
  if (error != 0) {
    throw ConversionError("cannot create " + targetPath_ + ": " + SystemErrorText(error),
                          FileRole::Document, detail::RenameProblem(error, targetPath_));
  }
}

void ReplacingOutputFile::Discard() noexcept {
  if (handle_ >= 0) {
    detail::CloseFile(handle_);
    handle_ = -1;
  }
  if (!temporaryPath_.empty()) {
    temporaries_.Settle(temporaryPath_, [this] { RemoveFile(temporaryPath_); });
    temporaryPath_.clear();
  }
}

ScratchFile::ScratchFile() {
  const std::string folder = TempFolder();
  const detail::NewFile made = detail::CreateScratchFile(folder);
  if (made.systemError == detail::kNoDescriptorLeft) {
    throw ConversionError("cannot create a scratch file: too many open files", FileRole::Document);
  }
  if (made.handle < 0) {
    throw DocumentError("cannot create a scratch file in ", folder, made.systemError);
  }
  handle_ = made.handle;
}

ScratchFile::~ScratchFile() {
  if (handle_ >= 0) detail::CloseFile(handle_);
}

void ScratchFile::Append(std::string_view bytes) {
  // Written at an explicit offset: on Windows a read at an offset moves the
  // handle's own position.
  if (!detail::WriteFileAt(handle_, bytes, size_)) {
    throw DocumentError("cannot write a scratch file", {});
  }
  size_ += bytes.size();
}

std::size_t ScratchFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
  const std::int64_t count = detail::ReadFileAt(handle_, buffer, offset);
  if (count < 0) throw DocumentError("cannot read a scratch file", {});
  return static_cast<std::size_t>(count);
}

}  // namespace lorvane::platform
