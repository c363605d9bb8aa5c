#include "archive/ZipRecords.h"

namespace lorvane::archive {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// Version 2.0 reads stored and deflated entries; 4.5 ZIP64 records. The
// archive is made "by" an MS-DOS version 4.5 tool: no external attributes
// that a Unix reader would take for permissions.
constexpr std::uint16_t kVersionClassic = 20;
constexpr std::uint16_t kVersionZip64 = 45;
// Every entry is dated 1980-01-01 00:00, the first day that the format
// knows: the same document gives the same archive, byte for byte.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (1 << 5) | 1;
constexpr std::uint32_t kClassicLimit = 0xFFFFFFFFu;
constexpr std::uint16_t kCountLimit = 0xFFFF;

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Put64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

bool Fits(std::uint64_t value) noexcept { return value <= kLargestClassicSize; }

// Appends the central directory's record of `entry`, with a ZIP64 field
// where a size or the offset needs one.
void AppendCentralHeader(std::string& out, const ZipEntry& entry) {
  // The ZIP64 field holds, in this order, only the values whose classic
  // field says 0xFFFFFFFF.
  std::string extra;
  if (!Fits(entry.Size)) Put64(extra, entry.Size);
  if (!Fits(entry.CompressedSize)) Put64(extra, entry.CompressedSize);
  if (!Fits(entry.LocalHeaderOffset)) Put64(extra, entry.LocalHeaderOffset);
  const bool zip64 = !extra.empty();
  Put32(out, kCentralHeaderSignature);
  Put16(out, zip64 ? kVersionZip64 : kVersionClassic);  // made by (MS-DOS)
  Put16(out, zip64 ? kVersionZip64 : kVersionClassic);  // needed to extract
  Put16(out, 0);
  Put16(out, static_cast<std::uint16_t>(entry.Method));
  Put16(out, kDosTime);
  Put16(out, kDosDate);
  Put32(out, entry.Crc);
  Put32(out, Fits(entry.CompressedSize) ? static_cast<std::uint32_t>(entry.CompressedSize)
                                        : kClassicLimit);
  Put32(out, Fits(entry.Size) ? static_cast<std::uint32_t>(entry.Size) : kClassicLimit);
  Put16(out, static_cast<std::uint16_t>(entry.Name.size()));
  Put16(out, zip64 ? static_cast<std::uint16_t>(4 + extra.size()) : 0);
  Put16(out, 0);  // comment
  Put16(out, 0);  // disk
  Put16(out, 0);  // internal attributes
  Put32(out, 0);  // external attributes
  Put32(out, Fits(entry.LocalHeaderOffset) ? static_cast<std::uint32_t>(entry.LocalHeaderOffset)
                                           : kClassicLimit);
  out += entry.Name;
  if (zip64) {
    Put16(out, kZip64ExtraId);
    Put16(out, static_cast<std::uint16_t>(extra.size()));
    out += extra;
  }
}

// What ends an archive whose central directory of `count` records and
// `size` bytes stands at `offset`: the ZIP64 end record and its locator
// where anything needs them, then the classic end record.
std::string EndRecords(std::uint64_t count, std::uint64_t size, std::uint64_t offset) {
  std::string out;
  const bool zip64End = count >= kCountLimit || !Fits(offset) || !Fits(size);
  if (zip64End) {
    const std::uint64_t endOffset = offset + size;
    Put32(out, kZip64EndSignature);
    Put64(out, 44);  // the record's size after this field
    Put16(out, kVersionZip64);
    Put16(out, kVersionZip64);
    Put32(out, 0);  // this disk
    Put32(out, 0);  // the directory's disk
    Put64(out, count);
    Put64(out, count);
    Put64(out, size);
    Put64(out, offset);
    Put32(out, kZip64LocatorSignature);
    Put32(out, 0);
    Put64(out, endOffset);
    Put32(out, 1);  // disks
  }
  Put32(out, kEndSignature);
  Put16(out, 0);
  Put16(out, 0);
  const auto classicCount = static_cast<std::uint16_t>(count >= kCountLimit ? kCountLimit : count);
  Put16(out, classicCount);
  Put16(out, classicCount);
  Put32(out, Fits(size) ? static_cast<std::uint32_t>(size) : kClassicLimit);
  Put32(out, Fits(offset) ? static_cast<std::uint32_t>(offset) : kClassicLimit);
  Put16(out, 0);  // comment
  return out;
}

}  // namespace

bool NeedsZip64(std::uint64_t size) noexcept {
  // Deflate's stored blocks add 5 bytes per 65535 at worst, and the stream
  // a few bytes more.
  const std::uint64_t worst = size + size / 8192 + 64;
  return !Fits(worst);
}

std::string LocalHeader(const ZipEntry& entry, bool zip64) {
  std::string out;
  Put32(out, kLocalHeaderSignature);
  Put16(out, zip64 ? kVersionZip64 : kVersionClassic);
  Put16(out, 0);  // flags: sizes in the header, an ASCII name
  Put16(out, static_cast<std::uint16_t>(entry.Method));
  Put16(out, kDosTime);
  Put16(out, kDosDate);
  Put32(out, entry.Crc);
  Put32(out, zip64 ? kClassicLimit : static_cast<std::uint32_t>(entry.CompressedSize));
  Put32(out, zip64 ? kClassicLimit : static_cast<std::uint32_t>(entry.Size));
  Put16(out, static_cast<std::uint16_t>(entry.Name.size()));
  Put16(out, zip64 ? 20 : 0);
  out += entry.Name;
  if (zip64) {
    Put16(out, kZip64ExtraId);
    Put16(out, 16);
    Put64(out, entry.Size);
    Put64(out, entry.CompressedSize);
  }
  return out;
}

std::string CentralDirectory(const std::vector<ZipEntry>& entries, std::uint64_t offset) {
  std::string out;
  for (const ZipEntry& entry : entries) AppendCentralHeader(out, entry);
  const std::uint64_t size = out.size();
  return out + EndRecords(entries.size(), size, offset);
}

}  // namespace lorvane::archive
