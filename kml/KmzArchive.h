// A self-contained document: a ZIP archive (a KMZ) whose first entry,
// doc.kml, is the document (Google Earth reads the first .kml that it finds
// in one), followed by the pictures that the document shows under "files/".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ZipRecords.h"
#include "platform/OutputFile.h"

namespace lorvane::kml {

// Like a KmlDocument, the archive appears under its name only when
// complete: it is written under a temporary name beside its target, which is
// removed when it is destroyed without Commit. The icons that the document
// shows come first among the pictures, then the pictures added.
class KmzArchive {
 public:
  // Creates the archive's temporary file and the scratch file that holds
  // the pictures until the document is written; throws
  // platform::ConversionError.
  explicit KmzArchive(const std::string& targetPath);

  // Adds a PNG picture, stored as it is (it is compressed already), as
  // "files/" + `name`, after those added before. One thread at a time.
  // Throws platform::ConversionError.
  void AddPicture(std::string_view name, std::string_view png);

  // Writes doc.kml, deflated from every byte of `document`, then those of
  // the icons (ArchiveIcons) that `iconNames` names, in the icons' order,
  // then the pictures and the archive's directory, and puts the archive in
  // place; returns its path. Throws platform::ConversionError.
  const std::string& Commit(const platform::ReplacingOutputFile& document,
                            const std::vector<std::string_view>& iconNames);

 private:
  // Writes a stored entry straight into the archive.
  archive::ZipEntry WriteStored(std::string_view name, std::string_view bytes);

  // What the directory needs of an added picture, kept small: a long log's
  // archive holds a picture for each of hundreds of thousands of skies.
  struct PictureRecord {
    std::uint32_t Crc = 0;
    std::uint32_t Size = 0;
    std::uint64_t Offset = 0;   // within pictures_
    std::uint32_t NameEnd = 0;  // in pictureNames_
  };

  platform::ReplacingOutputFile file_;
  platform::ScratchFile pictures_;  // their local headers and bytes
  std::string unwrittenPictures_;   // those not yet in pictures_
  std::vector<PictureRecord> pictureRecords_;
  std::string pictureNames_;  // the names of pictureRecords_, one after another
};

}  // namespace lorvane::kml
