// Where the sections of an INI file lie, found in one pass over its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"

namespace lorvane::platform::detail {

// The position of the first CR or LF in `text` from `from` on; npos when
// there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from) noexcept;

// The bytes of a section's lines in its file: from the line after its
// "[name]" line up to the next "[name]" line or the end of the file. Parsed
// on their own, those lines give the section's keys.
struct IniByteRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

// The first section of each name and its byte range, built from a file's
// bytes handed over block by block, cut anywhere. Of the lines that start a
// section only the name is held, and no more than kMaxSectionName bytes of
// it; every other line is passed over as it streams by, however long it is.
// So memory is a record of a few words per section plus its name. A "[...]"
// line whose name is longer ends the section before it and starts one that
// no name can find: its lines belong to no section.
class IniSectionTable {
 public:
  static constexpr std::size_t kMaxSectionName = 4096;

  // Reads the next `block` of the file; the first block holds the file's
  // first three bytes or all of a shorter file, so that a byte-order mark is
  // seen whole.
  void Feed(std::string_view block);

  // Ends the last line and the last section at the end of the file.
  void Finish();

  // The byte range of the first section named `name`, ignoring case;
  // nullopt when there is none.
  std::optional<IniByteRange> Find(std::string_view name) const noexcept;

 private:
  // What the line read so far can still be.
  enum class LineKind { Blank, Header, Other };

  struct Section {
    std::uint64_t nameOffset;  // in names_; the name ends where the next begins
    IniByteRange range;
  };

  void Take(std::string_view piece);
  void EndLine(std::uint64_t nextLineStart);
  void StartSection(std::string_view name, std::uint64_t begin);
  void EndSection(std::uint64_t end) noexcept;
  std::string_view NameOf(std::size_t index) const noexcept;
  // The slot that holds `name`, or the empty slot where it belongs.
  std::size_t SlotOf(std::string_view name) const noexcept;
  void GrowSlots();

  std::deque<Section> sections_;
  std::string names_;
  // An open-addressing index into sections_: 0 is an empty slot, otherwise
  // the section's index plus one. Its size is a power of two.
  std::vector<std::uint32_t> slots_;

  std::uint64_t offset_ = 0;     // of the next block in the file
  std::uint64_t lineStart_ = 0;  // of the line being read
  LineKind kind_ = LineKind::Blank;
  // Of a section line: its first kMaxSectionName bytes from the first
  // non-blank after '['; how many bytes of it have been read; where its
  // last non-blank byte so far ends; and where the name ends if the line
  // ended now (before the blanks that precede its last ']'), when it has one.
  std::string header_;
  std::uint64_t headerLength_ = 0;
  std::uint64_t headerNonBlankEnd_ = 0;
  std::optional<std::uint64_t> headerNameEnd_;
  bool crPending_ = false;           // a block ended in the CR that ends a line
  std::optional<std::size_t> open_;  // the section whose lines are being read
};

}  // namespace lorvane::platform::detail
