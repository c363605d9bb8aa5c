// The places that KML text goes to during a conversion: the document itself
// and the sections that are filled while the log is read and copied into the
// document at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/OutputFile.h"

namespace lorvane::nmea {

// A target of WriteKmlLine. Trimmed targets lose blanks and control
// characters at both ends of every text; the two track sections are not
// trimmed, because the blank after each coordinate tuple separates the tuples.
class KmlTarget {
 public:
  explicit KmlTarget(bool trimmed) noexcept : trimmed_(trimmed) {}
  virtual ~KmlTarget() = default;
  KmlTarget(const KmlTarget&) = delete;
  KmlTarget& operator=(const KmlTarget&) = delete;

  bool Trimmed() const noexcept { return trimmed_; }

  // Appends the bytes exactly as given.
  virtual void Append(std::string_view bytes) = 0;

  // Appends every byte of `file`, from its first. Targets that are files
  // themselves can let the system copy them without passing them through
  // this program.
  virtual void AppendFile(const platform::ScratchFile& file);

 private:
  bool trimmed_;
};

class BackgroundSpill;
class KmlDocument;

// Where a section's bytes go once they no longer fit its memory: a scratch
// file, or their final place in the document.
class SpillStore {
 public:
  virtual ~SpillStore() = default;
  // Appends the bytes; throws ConversionError.
  virtual void Append(std::string_view bytes) = 0;
  // Appends every byte stored so far and then `rest` to `destination`, once
  // at the end of the section.
  virtual void CopyTo(std::string_view rest, KmlTarget& destination) = 0;
};

// A section held in memory up to a limit; past it, the bytes move to an
// unnamed scratch file (or straight into the document, see OfferPlacement),
// so that memory does not grow with the log. The move
// is written by a thread of the section's own while the conversion goes on
// filling a second buffer; so the memory held stays below twice the limit,
// whatever the pattern of appends. A failure to write the scratch file
// surfaces as ConversionError from a later Append or from CopyTo.
class KmlSection final : public KmlTarget {
 public:
  // Small enough that the two buffers of each section stay in the
  // processor's cache while they are filled and written out.
  static constexpr std::size_t kDefaultMemoryLimit = 256u << 10;

  explicit KmlSection(bool trimmed, std::size_t memoryLimit = kDefaultMemoryLimit);
  ~KmlSection() override;

  void Append(std::string_view bytes) override;

  // Appends every byte of the section, from its first, to `destination`,
  // once the scratch file holds all that was moved there. A section placed
  // in a document goes into that document only, and once.
  void CopyTo(KmlTarget& destination) const;

  // True once the section has moved bytes out of its memory.
  bool Spilled() const noexcept { return spill_ != nullptr; }

  // Where the section's bytes will begin in `document`, asked once when the
  // section first outgrows its memory, on the thread that fills it. Given an
  // answer, the section writes there straight away instead of into a
  // scratch file, and CopyTo(document) only puts the document's head in
  // front (the bytes are moved when the head turns out to have another
  // length). This spares copying a long section once more at the end.
  using PlacementGuess = std::function<std::optional<std::uint64_t>()>;
  void OfferPlacement(KmlDocument& document, PlacementGuess guess);

 private:
  std::unique_ptr<SpillStore> MakeStore();

  std::string memory_;
  std::size_t memoryLimit_;
  std::unique_ptr<BackgroundSpill> spill_;
  KmlDocument* placementDocument_ = nullptr;
  PlacementGuess placementGuess_;
};

// The output document: buffered writes into a file that replaces the target
// only when Commit() is called.
class KmlDocument final : public KmlTarget {
 public:
  // Creates the document's temporary file; throws ConversionError.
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

  // Writes what is buffered and puts the document in place.
  void Commit();

 private:
  void Flush();
  void MoveBytes(std::uint64_t from, std::uint64_t to, std::uint64_t length);

  friend class DocumentRegion;  // writes its bytes into file_

  static constexpr std::size_t kBufferSize = 256u << 10;
  std::string buffer_;
  std::uint64_t written_ = 0;  // bytes of the document in the file
  bool regionPlaced_ = false;
  platform::ReplacingOutputFile file_;
};

// Appends `text` to `target`; for trimmed targets every leading and trailing
// character of code 32 or less is dropped first. Adds no line end. A text
// that is empty after trimming appends nothing. Texts of any length are
// written whole.
void WriteKmlLine(KmlTarget& target, std::string_view text);

}  // namespace lorvane::nmea
