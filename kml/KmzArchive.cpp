#include "kml/KmzArchive.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

#include "archive/Deflate.h"
#include "kml/EmbeddedIcons.h"

namespace lorvane::kml {
namespace {

constexpr std::string_view kDocumentEntry = "doc.kml";
constexpr std::string_view kPictureFolder = "files/";

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

KmzArchive::KmzArchive(const std::string& targetPath) : file_(targetPath) {
  for (const EmbeddedIcon& icon : ArchiveIcons()) AddPicture(icon.Name, icon.Bytes);
}

void KmzArchive::AddPicture(std::string_view name, std::string_view png) {
  archive::ZipEntry entry;
  entry.Name = std::string(kPictureFolder) + std::string(name);
  entry.Method = archive::Compression::Stored;
  entry.Crc = Crc(png);
  entry.CompressedSize = png.size();
  entry.Size = png.size();
  entry.LocalHeaderOffset = pictures_.Size();
  pictures_.Append(archive::LocalHeader(entry, false));
  pictures_.Append(png);
  pictureEntries_.push_back(std::move(entry));
}

const std::string& KmzArchive::Commit(const platform::ReplacingOutputFile& document) {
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
  const std::uint64_t picturesStart = file_.Size();
  file_.WriteFrom(pictures_);
  for (archive::ZipEntry entry : pictureEntries_) {
    entry.LocalHeaderOffset += picturesStart;
    entries.push_back(std::move(entry));
  }
  file_.Write(archive::CentralDirectory(entries, file_.Size()));
  file_.Commit();
  return file_.TargetPath();
}

}  // namespace lorvane::kml
