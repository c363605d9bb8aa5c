// A self-contained document: a ZIP archive (a KMZ) whose first entry,
// doc.kml, is the document (Google Earth reads the first .kml that it finds
// in one), followed by the icons that the document shows under "files/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/ZipRecords.h"
#include "platform/OutputFile.h"

namespace lorvane::kml {

// Like a KmlDocument, the archive appears under its name only when
// complete: it is written under a temporary name beside its target, which is
// removed when it is destroyed without Commit.
class KmzArchive {
 public:
  // Creates the archive's temporary file; throws platform::ConversionError.
  explicit KmzArchive(const std::string& targetPath);

  // Writes doc.kml, deflated from every byte of `document`, then those of
  // the icons (ArchiveIcons) that `iconNames` names, in the icons' order,
  // then the archive's directory, and puts the archive in place; returns
  // its path. Throws platform::ConversionError.
  const std::string& Commit(const platform::ReplacingOutputFile& document,
                            const std::vector<std::string_view>& iconNames);

 private:
  // Writes a stored entry straight into the archive.
  archive::ZipEntry WriteStored(std::string_view name, std::string_view bytes);

  platform::ReplacingOutputFile file_;
};

}  // namespace lorvane::kml
