// The registry export syntax (".reg" files), read and edited in place so that
// everything this program does not know about stays as it was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::platform {

// Value types, numbered as the registry numbers them.
inline constexpr std::uint32_t kRegString = 1;  // REG_SZ
inline constexpr std::uint32_t kRegBinary = 3;  // REG_BINARY
inline constexpr std::uint32_t kRegDword = 4;   // REG_DWORD, little-endian

// The first line of every file this program writes.
inline constexpr std::string_view kRegistryTextHeader = "Windows Registry Editor Version 5.00";

struct RegistryValue {
  std::uint32_t Type = 0;
  std::string Data;  // the bytes; for a string its characters, escapes resolved
};

// An export as 8-bit text: the header line ("Windows Registry Editor Version
// 5.00" or "REGEDIT4"), then keys in brackets, each followed by its values:
//
//   [HKEY_CURRENT_USER\Software\Kestrow\Lorvane]
//   "VelocityUnit_kmh"=dword:00000001
//   "Note"="text with \"quotes\" and \\ backslashes"
//   "Blob"=hex(7):41,00,00,00
//   "Gone"=-
//   @="the key's default value"
//
// A byte list may go on over further lines, each line but its last ending in
// a backslash. Blank lines and lines starting with ';' may stand anywhere.
// Lines end in LF or CRLF. Names of keys and values match without regard to ASCII case;
// when a key or a value appears more than once the last one counts, as an
// import would leave it; "=-" marks a value as removed.
class RegistryText {
 public:
  // Reads `text`; empty when it does not follow the syntax: no header, a line
  // that is none of the above, a number that is not eight hex digits, a byte
  // list that is cut short, a NUL byte anywhere. A file cut off in the middle
  // of a line is refused that way rather than read in part.
  static std::optional<RegistryText> Parse(std::string_view text);

  // A text with the header line only, its lines ending in LF.
  static RegistryText Empty();

  bool HasKey(std::string_view keyPath) const noexcept;

  // Appends an empty key at the end; the export syntax implies its parents.
  // False, and nothing added, for an empty path or one with a line break or
  // NUL in it.
  bool AddKey(std::string_view keyPath);

  // The value in effect, or null when the key holds none of that name.
  const RegistryValue* FindValue(std::string_view keyPath, std::string_view name) const noexcept;

  // Replaces the lines of the value in effect (of any type, or removed) by
  // one "name"=dword: line, or adds that line after the last value of the
  // key. False, and nothing changed, when the key is missing or the name
  // holds a line break or NUL.
  bool SetDword(std::string_view keyPath, std::string_view name, std::uint32_t value);

  // The whole text: the lines as read, with the changes made since.
  std::string ToText() const;

 private:
  // One line, or a value with its continuation lines, with its line ends.
  struct Entry {
    std::string Raw;
    std::size_t Key = kNoKey;  // index in keyPaths_ of the key it belongs to
    bool IsKeyLine = false;
    bool IsValue = false;
    bool Removed = false;  // a value line "name"=-
    std::string Name;
    RegistryValue Value;
  };
  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
  static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

  // An entry that is not a value: the header, a key line, a blank line or a
  // comment.
  static Entry Line(std::string raw, std::size_t key, bool isKeyLine = false);

  // The index of the last value line of that name in the key, or kNoEntry.
  std::size_t FindEntry(std::string_view keyPath, std::string_view name) const noexcept;
  void EnsureLastLineEnded();

  std::vector<Entry> entries_;
  std::vector<std::string> keyPaths_;
  std::string lineEnd_ = "\n";
};

}  // namespace lorvane::platform
