// A file read from its start in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lorvane::platform {

// An open file for reading. The size is taken once, when the file is opened,
// so that progress can be measured against it.
class InputFile {
 public:
  // Opens `path` for reading; throws ConversionError when it cannot.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t Size() const noexcept { return size_; }

  // Reads up to `buffer.size()` bytes; returns how many were read, 0 only at
  // the end of the file. Throws ConversionError when the system reports a read
  // error.
  std::size_t Read(std::span<char> buffer);

 private:
  int handle_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace lorvane::platform
