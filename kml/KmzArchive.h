// A self-contained document: a ZIP archive (a KMZ) whose first entry,
// doc.kml, is the document (Google Earth reads the first .kml that it finds
// in one), followed by the icons that the document shows under "files/".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kml/KmlTarget.h"
#include "platform/OutputFile.h"

namespace lorvane::kml {

// Like a KmlDocument, the archive appears under its name only when
// complete: it is written under a temporary name beside its target, which is
// removed when it is destroyed without Commit.
//
// doc.kml is written in two parts: its head, which a conversion learns last
// (the statistics), and the body that follows it, which is most of the
// document and is compressed as it comes, on threads of its own, so that the
// compression goes on beside the conversion and the document never stands
// uncompressed anywhere.
class KmzArchive {
 public:
  // Creates the archive's temporary file and the scratch file that holds
  // the compressed body until the head is known; throws
  // platform::ConversionError.
  explicit KmzArchive(const std::string& targetPath);
  ~KmzArchive();
  KmzArchive(const KmzArchive&) = delete;
  KmzArchive& operator=(const KmzArchive&) = delete;

  // doc.kml's first bytes, kept in memory until Commit.
  KmlTarget& Head() noexcept;

  // The bytes of doc.kml after the head. One thread at a time appends;
  // throws platform::ConversionError when the compression or its scratch
  // file fails.
  KmlTarget& Body() noexcept;

  // Writes doc.kml, the head's bytes followed by the body's, then those of
  // the icons (ArchiveIcons) that `iconNames` names, in the icons' order,
  // then the archive's directory, and puts the archive in place; returns
  // its path. Throws platform::ConversionError.
  const std::string& Commit(const std::vector<std::string_view>& iconNames);

 private:
  class HeadText;
  class CompressedBody;

  platform::ReplacingOutputFile file_;
  std::unique_ptr<HeadText> head_;
  std::unique_ptr<CompressedBody> body_;
};

}  // namespace lorvane::kml
