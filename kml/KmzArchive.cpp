#include "kml/KmzArchive.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

#include "archive/Deflate.h"
#include "kml/EmbeddedIcons.h"

namespace lorvane::kml {
namespace {

constexpr std::string_view kDocumentEntry = "doc.kml";

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

KmzArchive::KmzArchive(const std::string& targetPath) : file_(targetPath) {}

archive::ZipEntry KmzArchive::WriteStored(std::string_view name, std::string_view bytes) {
  archive::ZipEntry entry;
  entry.Name = std::string(kArchivePictureFolder) + std::string(name);
  entry.Method = archive::Compression::Stored;
  entry.Crc = Crc(bytes);
  entry.CompressedSize = bytes.size();
  entry.Size = bytes.size();
  entry.LocalHeaderOffset = file_.Size();
  file_.Write(archive::LocalHeader(entry, false));
  file_.Write(bytes);
  return entry;
}

const std::string& KmzArchive::Commit(const platform::ReplacingOutputFile& document,
                                      const std::vector<std::string_view>& iconNames) {
  archive::ZipEntry doc;
  doc.Name = std::string(kDocumentEntry);
  doc.Method = archive::Compression::Deflated;
  doc.Size = document.Size();
  const bool zip64 = archive::NeedsZip64(doc.Size);
  // The header first, with the sizes that only the compression tells:
  // written again once they are known, at the same length.
  file_.Write(archive::LocalHeader(doc, zip64));
  std::uint64_t readAt = 0;
  const archive::DeflateResult deflated = archive::DeflateInBlocks(
      [&](std::span<char> buffer) {
        const std::size_t count = document.ReadAt(readAt, buffer);
        readAt += count;
        return count;
      },
      [this](std::string_view bytes) { file_.Write(bytes); },
      std::max(1u, std::thread::hardware_concurrency()));
  doc.Crc = deflated.Crc;
  doc.CompressedSize = deflated.CompressedSize;
  file_.WriteAt(0, archive::LocalHeader(doc, zip64));

  std::vector<archive::ZipEntry> entries{doc};
  for (const EmbeddedIcon& icon : ArchiveIcons()) {
    if (std::find(iconNames.begin(), iconNames.end(), icon.Name) != iconNames.end()) {
      entries.push_back(WriteStored(icon.Name, icon.Bytes));
    }
  }
  const std::uint64_t directoryStart = file_.Size();
  file_.Write(archive::CentralDirectory(entries, directoryStart));
  file_.Commit();
  return file_.TargetPath();
}

}  // namespace lorvane::kml
