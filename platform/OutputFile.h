// Files that the converters write: the document, which appears under its name
// only when complete, and anonymous scratch files for spilled sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/TemporaryFiles.h"

namespace lorvane::platform {

class ScratchFile;

// A file written under a temporary name in the folder of its target and
// renamed over the target by Commit(). Destroyed without Commit() it removes
// its temporary file, so a failed run leaves no half-written document and an
// earlier file of the target's name stays as it was. The temporary file is
// noted in `temporaries` while it lives, so that a process asked to stop
// removes it too.
class ReplacingOutputFile {
 public:
  // Creates the temporary file; throws ConversionError when it cannot, or
  // when `temporaries` were removed already because the process is ending.
  explicit ReplacingOutputFile(std::string targetPath,
                               TemporaryFiles& temporaries = LiveTemporaryFiles());
  ~ReplacingOutputFile();
  ReplacingOutputFile(const ReplacingOutputFile&) = delete;
  ReplacingOutputFile& operator=(const ReplacingOutputFile&) = delete;

  // Writes all of `bytes` at the end of the file; throws ConversionError on
  // a write error (a full disk, a file-size limit).
  void Write(std::string_view bytes);

  // Writes all of `bytes` from `offset` on, over what is there and past the
  // end; a gap before `offset` reads as zeros until written. One thread may
  // write a region while no other touches the file. Throws like Write.
  void WriteAt(std::uint64_t offset, std::string_view bytes);

  // Reads back from `offset` into `buffer`; returns the count, 0 at the end.
  // Throws ConversionError on a read error.
  std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const;

  // Cuts the file to `size` bytes; its end is then there.
  void Resize(std::uint64_t size);

  // Writes every byte of `source`, from its first, at the end of the file.
  // The system copies them where it can, without a round trip through this
  // program's memory. Throws ConversionError like Write.
  void WriteFrom(const ScratchFile& source);

  // The end of the file: one past the last byte written.
  std::uint64_t Size() const noexcept { return size_; }

  // Closes the file and puts it in place of the target; throws
  // ConversionError when that fails (the temporary file is then removed) or
  // when the temporary file was removed because the process is ending.
  void Commit();

  const std::string& TargetPath() const noexcept { return targetPath_; }

 private:
  void Discard() noexcept;

  std::string targetPath_;
  std::string temporaryPath_;
  TemporaryFiles& temporaries_;
  int handle_ = -1;
  std::uint64_t size_ = 0;
};

// An unnamed file in the temporary folder that vanishes when closed: the
// overflow of a section that grew past its memory limit.
class ScratchFile {
 public:
  // Throws ConversionError when no such file can be made.
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Appends all of `bytes`; throws ConversionError on a write error.
  void Append(std::string_view bytes);

  // Reads from `offset` into `buffer`; returns the count, 0 at the end.
  std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const;

  std::uint64_t Size() const noexcept { return size_; }

 private:
  friend class ReplacingOutputFile;  // copies from the handle directly

  int handle_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace lorvane::platform
