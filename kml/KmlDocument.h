// The document a conversion writes, put in place only when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kml/KmlTarget.h"
#include "kml/SpillStore.h"
#include "platform/OutputFile.h"

namespace lorvane::kml {

// Buffered writes into a file that replaces the target only when Commit()
// is called; destroyed without it, the document leaves nothing behind.
class KmlDocument final : public KmlTarget {
 public:
  // Creates the document's temporary file; throws platform::ConversionError.
  explicit KmlDocument(const std::string& targetPath);

  void Append(std::string_view bytes) override;
  void AppendFile(const platform::ScratchFile& file) override;

  // The count of bytes appended so far, written or buffered.
  std::uint64_t Size() const noexcept { return written_ + buffer_.size(); }

  // A store that writes into the document's file from `offset` on, for a
  // section that will follow the bytes appended until then. Until the store
  // is adopted, appends are only buffered and nothing else writes the file.
  // Null when something was written already, when `offset` lies inside what
  // was appended, or when a region waits already.
  std::unique_ptr<SpillStore> PlaceRegion(std::uint64_t offset);

  // Makes the `length` bytes that the region of PlaceRegion received follow
  // what was appended so far: written at once when that is `offset` bytes
  // long, moved otherwise. Appends go on after them.
  void AdoptRegion(std::uint64_t offset, std::uint64_t length);

  // Appends blanks up to the offset of the region that waits, when what was
  // appended falls short of it, so that the region need not move. Only for
  // a document whose readers take blanks there as nothing (between
  // elements). Does nothing without a region or when the head reaches it.
  void PadUpToRegion();

  // Writes what is buffered and puts the document in place; returns the path
  // it now has.
  const std::string& Commit();

 private:
  void Flush();
  void MoveBytes(std::uint64_t from, std::uint64_t to, std::uint64_t length);

  friend class DocumentRegion;  // writes its bytes into file_

  static constexpr std::size_t kBufferSize = 256u << 10;
  std::string buffer_;
  std::uint64_t written_ = 0;  // bytes of the document in the file
  bool regionPlaced_ = false;
  std::uint64_t regionOffset_ = 0;
  platform::ReplacingOutputFile file_;
};

}  // namespace lorvane::kml
