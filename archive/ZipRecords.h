// The records of a ZIP archive, as bytes: an entry's local header, and the
// central directory with its end records. ZIP64 records appear only where a
// size, an offset or the count of entries does not fit the classic fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::archive {

enum class Compression : std::uint16_t { Stored = 0, Deflated = 8 };

// What the central directory needs to know of an entry.
struct ZipEntry {
  std::string Name;  // ASCII, '/' between folders
  Compression Method = Compression::Stored;
  std::uint32_t Crc = 0;
  std::uint64_t CompressedSize = 0;
  std::uint64_t Size = 0;
  std::uint64_t LocalHeaderOffset = 0;
};

// Sizes beyond this take ZIP64 records.
inline constexpr std::uint64_t kLargestClassicSize = 0xFFFFFFFEu;

// The local header of `entry`, which its data follows. An entry that may
// grow past 4 GiB (`zip64`) carries its sizes in a ZIP64 field; the others
// in the classic ones. Its length does not depend on the sizes, so that a
// header written before its data can be written again with the real ones.
std::string LocalHeader(const ZipEntry& entry, bool zip64);

// Whether an entry of `size` bytes needs the ZIP64 form of its local header,
// whatever deflate makes of it: deflate can grow a text by a few bytes in a
// thousand at worst.
bool NeedsZip64(std::uint64_t size) noexcept;

// The central directory of `entries`, standing at `offset` in the archive,
// each entry's record with a ZIP64 field where a size or its offset needs
// one, followed by the end records: the ZIP64 end record and its locator where
// anything needs them, then the classic end record.
std::string CentralDirectory(const std::vector<ZipEntry>& entries, std::uint64_t offset);

}  // namespace lorvane::archive
