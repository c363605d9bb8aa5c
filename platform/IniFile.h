// Reading an INI text file: "[section]" lines, then "key=value" lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/IniSectionTable.h"

namespace lorvane::platform {

namespace detail {
// The keys of one section as read from its file.
struct IniSectionKeys;
class IniSource;
}  // namespace detail

// The keys of one section, holding their own copy of them: they stay as they
// are when the file goes on to read other sections or is gone. Copies share
// the keys. A missing section is an empty one.
//
// A section of more than detail::kMaxKeptBytes keeps the keys of its first
// lines up to that size; a key not among them is looked for in the rest of
// the section's lines when it is asked for (and its answer kept), so such a
// section keeps its file open and is not safe to use from two threads at
// once.
class IniSection {
 public:
  IniSection() noexcept = default;
  explicit IniSection(std::shared_ptr<const detail::IniSectionKeys> keys) noexcept
      : keys_(std::move(keys)) {}

  // The value of `key`, or nullopt when the section has no such key. The
  // view lives as long as this section or a copy of it.
  std::optional<std::string_view> Find(std::string_view key) const;

 private:
  std::shared_ptr<const detail::IniSectionKeys> keys_;
};

// The sections and keys of one INI file.
//
// The reading never fails: any bytes are accepted, and a file that is missing
// or cannot be read reads as a file without sections. Lines end at LF, CRLF or
// CR; a leading UTF-8 byte-order mark is skipped. Blanks (space and tab)
// around section names, keys and values are not part of them. A line whose
// first non-blank character is ';' is a comment; a "[name]" line (up to its
// last ']') starts a section; other lines are "key=value", split at the first
// '=', and count only inside a section. Lines of any other form are skipped.
// Names match without regard to ASCII letter case; where a section or a key of
// a section appears twice, the first one wins and the later one is ignored
// (a repeated section with all of its keys).
//
// Load reads the file once, in blocks, and keeps only where each section's
// lines lie; a section's keys are read from the file when the section is
// asked for. So memory is a small record and the name of each section, the
// section asked for last (callers ask for the same section several times in
// a row) and one small block of the file read with it (they mostly go on to
// the next section). No line is held whole: of any line only its first
// detail::kMaxKeptBytes are read (a longer value is cut there), and of a
// longer section only that many bytes of its lines are kept (see
// IniSection), so that a file of one huge line or section reads in bounded
// memory; a section name longer than detail::IniSectionTable::kMaxSectionName
// bytes names a section that nothing can ask for. The file stays open for
// reading while the object lives; it is expected not to change meanwhile.
// Even a const object is not safe to use from two threads at once: asking
// for a section changes what is kept.
class IniFile {
 public:
  // Reads the file at `path`.
  static IniFile Load(const std::string& path);

  // Reads `bytes` as the content of a file; the object keeps a copy of them.
  static IniFile FromBytes(std::string_view bytes);

  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // True when the file has a section of that name; reads no keys.
  bool HasSection(std::string_view section) const noexcept;

  // The section of that name; an empty one when there is none.
  IniSection Section(std::string_view section) const;

  // The value of `key` in `section`, or nullopt when either is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // The value of `key` in `section`, or `defaultValue` when either is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

 private:
  IniFile();
  std::string ReadBytes(const detail::IniByteRange& range) const;
  IniSection ReadLongSection(const detail::IniByteRange& range) const;

  detail::IniSectionTable table_;
  // Where the sections' bytes are read from: the open file of Load, or the
  // bytes given to FromBytes. Shared with the long sections, which read
  // from it when asked for a key.
  std::shared_ptr<detail::IniSource> source_;
  // A small block of the file, read from the start of a section that was
  // asked for; the sections that follow it are cut from here.
  mutable std::string window_;
  mutable std::uint64_t windowBegin_ = 0;

  // The section asked for last, known by where it begins in the file.
  mutable std::optional<std::uint64_t> keptBegin_;
  mutable IniSection kept_;
};

}  // namespace lorvane::platform
