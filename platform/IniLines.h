// The bytes of an INI file and the lines of a part of it, read block by
// block so that no line, however long, is held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniSectionTable.h"

namespace lorvane::platform::detail {

// Of a longer line only the first this many bytes are read: a longer value
// is cut there, as the system's own profile reader cuts a value to its
// caller's buffer. Sections up to this size are also kept whole (IniFile).
// Far beyond any value that a device writes.
inline constexpr std::size_t kMaxKeptBytes = 2u << 20;

// Where an INI file's bytes are read from: the open file, or bytes in memory.
class IniSource {
 public:
  explicit IniSource(std::unique_ptr<std::ifstream> file);
  explicit IniSource(std::string bytes);
  ~IniSource();
  IniSource(const IniSource&) = delete;
  IniSource& operator=(const IniSource&) = delete;

  bool InMemory() const noexcept { return file_ == nullptr; }
  // The bytes given to the constructor; empty for a file.
  std::string_view Bytes() const noexcept { return bytes_; }

  // Up to `size` bytes from `offset` on; fewer at the end, or where the file
  // can no longer be read (it shrank).
  std::string Read(std::uint64_t offset, std::size_t size);
  // The same into `buffer`; returns the count.
  std::size_t ReadInto(std::uint64_t offset, char* buffer, std::size_t size);

 private:
  std::unique_ptr<std::ifstream> file_;
  std::string bytes_;
};

// One "key=value" line's parts, blanks around them taken off; nullopt for a
// line of any other kind (blank, a comment, a '[' line, no '=', no key).
struct IniKeyLine {
  std::string_view key;
  std::string_view value;
};
std::optional<IniKeyLine> ParseKeyLine(std::string_view line) noexcept;

// The lines of `range`, in order, each without its line end (LF, CRLF or CR)
// and cut to kMaxKeptBytes.
class IniLineReader {
 public:
  IniLineReader(IniSource& source, IniByteRange range);

  // The next line and where it begins in the file; false after the last.
  // The view lives until the next call.
  bool Next(std::string_view& line, std::uint64_t& lineStart);

 private:
  bool Fill();

  IniSource& source_;
  std::uint64_t blockStart_;  // in the file
  std::uint64_t end_;
  std::vector<char> block_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  std::string line_;  // a line that crosses blocks
};

// The first value of `key` among the lines of `range`, cut to kMaxKeptBytes;
// nullopt when no line has that key.
std::optional<std::string> FindKeyInLines(IniSource& source, IniByteRange range,
                                          std::string_view key);

}  // namespace lorvane::platform::detail
