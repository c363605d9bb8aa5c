#include "kml/KmzArchive.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

#include "archive/Deflate.h"
#include "kml/EmbeddedIcons.h"
#include "platform/ConversionError.h"

namespace lorvane::kml {
namespace {

constexpr std::string_view kDocumentEntry = "doc.kml";
constexpr std::size_t kDirectorySlice = 1 << 20;
// Pictures go to their scratch file a batch at a time: one write for some
// sixty pictures, not two for each.
constexpr std::size_t kPictureBatch = 1 << 20;

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

archive::ZipEntry StoredPicture(std::string_view name, std::string_view png, std::uint64_t offset) {
  archive::ZipEntry entry;
  entry.Name = std::string(kArchivePictureFolder) + std::string(name);
  entry.Method = archive::Compression::Stored;
  entry.Crc = Crc(png);
  entry.CompressedSize = png.size();
  entry.Size = png.size();
  entry.LocalHeaderOffset = offset;
  return entry;
}

}  // namespace

KmzArchive::KmzArchive(const std::string& targetPath) : file_(targetPath) {}

void KmzArchive::AddPicture(std::string_view name, std::string_view png) {
  if (png.size() > archive::kLargestClassicSize) {
    throw platform::ConversionError("A picture of the archive is too large.");
  }
  const archive::ZipEntry entry =
      StoredPicture(name, png, pictures_.Size() + unwrittenPictures_.size());
  unwrittenPictures_ += archive::LocalHeader(entry, false);
  unwrittenPictures_ += png;
  if (unwrittenPictures_.size() >= kPictureBatch) {
    pictures_.Append(unwrittenPictures_);
    unwrittenPictures_.clear();
  }
  pictureNames_ += entry.Name;
  pictureRecords_.push_back({entry.Crc, static_cast<std::uint32_t>(png.size()),
                             entry.LocalHeaderOffset,
                             static_cast<std::uint32_t>(pictureNames_.size())});
}

archive::ZipEntry KmzArchive::WriteStored(std::string_view name, std::string_view bytes) {
  archive::ZipEntry entry = StoredPicture(name, bytes, file_.Size());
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
  const std::uint64_t picturesStart = file_.Size();
  pictures_.Append(unwrittenPictures_);
  unwrittenPictures_.clear();
  file_.WriteFrom(pictures_);

  // The directory is written a slice at a time, so that it never stands
  // whole in memory.
  const std::uint64_t directoryStart = file_.Size();
  std::string directory;
  for (const archive::ZipEntry& entry : entries) archive::AppendCentralHeader(directory, entry);
  archive::ZipEntry picture;
  picture.Method = archive::Compression::Stored;
  std::uint32_t nameStart = 0;
  for (const PictureRecord& record : pictureRecords_) {
    picture.Name.assign(pictureNames_, nameStart, record.NameEnd - nameStart);
    nameStart = record.NameEnd;
    picture.Crc = record.Crc;
    picture.CompressedSize = picture.Size = record.Size;
    picture.LocalHeaderOffset = picturesStart + record.Offset;
    archive::AppendCentralHeader(directory, picture);
    if (directory.size() >= kDirectorySlice) {
      file_.Write(directory);
      directory.clear();
    }
  }
  file_.Write(directory);
  const std::uint64_t count = entries.size() + pictureRecords_.size();
  file_.Write(archive::EndRecords(count, file_.Size() - directoryStart, directoryStart));
  file_.Commit();
  return file_.TargetPath();
}

}  // namespace lorvane::kml
