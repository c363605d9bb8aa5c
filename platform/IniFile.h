// Reading an INI text file: "[section]" lines, then "key=value" lines.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorvane::platform {

namespace detail {

// Hashing and comparing names without regard to ASCII letter case; other
// bytes compare as they are.
struct CaseInsensitiveHash {
  std::size_t operator()(std::string_view name) const noexcept;
};
struct CaseInsensitiveEqual {
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// One "key=value" line, as views into the file's bytes.
struct IniValue {
  std::string_view key;
  std::string_view value;
};

}  // namespace detail

// The keys of one section; a view into its IniFile, valid as long as that is.
// A missing section is an empty one.
class IniSection {
 public:
  IniSection() noexcept = default;
  explicit IniSection(std::span<const detail::IniValue> values) noexcept : values_(values) {}

  // The value of `key`, or nullopt when the section has no such key.
  std::optional<std::string_view> Find(std::string_view key) const noexcept;

 private:
  // Sorted by key without regard to case, one value per key.
  std::span<const detail::IniValue> values_;
};

// The sections and keys of one INI file, read once and held in memory.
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
// Memory is the file's bytes plus a small record per section and key; names
// and values are views into those bytes, so the object may be moved but not
// copied. A section's keys lie side by side, sorted, so a lookup reads a few
// neighbouring records rather than chasing a node per key.
class IniFile {
 public:
  // Reads the file at `path`.
  static IniFile Load(const std::string& path);

  // Reads `bytes` as the content of a file.
  static IniFile FromBytes(std::string_view bytes);

  IniFile(IniFile&&) noexcept = default;
  IniFile& operator=(IniFile&&) noexcept = default;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // True when the file has a section of that name.
  bool HasSection(std::string_view section) const noexcept;

  // The section of that name; an empty one when there is none.
  IniSection Section(std::string_view section) const noexcept;

  // The value of `key` in `section`, or nullopt when either is missing. The
  // view lives as long as this object.
  std::optional<std::string_view> Find(std::string_view section,
                                       std::string_view key) const noexcept;

  // The value of `key` in `section`, or `defaultValue` when either is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

 private:
  // Where a section's values lie in `values_`.
  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  explicit IniFile(std::vector<char> content);
  void Parse();
  // `open` is the section that key lines go to; null before the first header
  // and inside a repeated section.
  void ParseLine(std::string_view line, Range*& open);
  void FinishSection(Range* open);

  std::vector<char> content_;
  std::vector<detail::IniValue> values_;
  std::unordered_map<std::string_view, Range, detail::CaseInsensitiveHash,
                     detail::CaseInsensitiveEqual>
      sections_;
};

}  // namespace lorvane::platform
