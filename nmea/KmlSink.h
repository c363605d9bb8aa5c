// The places that KML text goes to during a conversion: the document itself
// and the sections that are filled while the log is read and copied into the
// document at the end.
#pragma once

#include <cstddef>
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

// A section held in memory up to a limit; past it, the bytes move to an
// unnamed scratch file, so that memory does not grow with the log. The move
// is written by a thread of the section's own while the conversion goes on
// filling a second buffer; so the memory held stays below twice the limit,
// whatever the pattern of appends. A failure to write the scratch file
// surfaces as ConversionError from a later Append or from CopyTo.
class KmlSection final : public KmlTarget {
 public:
  static constexpr std::size_t kDefaultMemoryLimit = 2u << 20;

  explicit KmlSection(bool trimmed, std::size_t memoryLimit = kDefaultMemoryLimit);
  ~KmlSection() override;

  void Append(std::string_view bytes) override;

  // Appends every byte of the section, from its first, to `destination`,
  // once the scratch file holds all that was moved there.
  void CopyTo(KmlTarget& destination) const;

  // True once the section has moved bytes to its scratch file.
  bool Spilled() const noexcept { return spill_ != nullptr; }

 private:
  std::string memory_;
  std::size_t memoryLimit_;
  std::unique_ptr<BackgroundSpill> spill_;
};

// The output document: buffered writes into a file that replaces the target
// only when Commit() is called.
class KmlDocument final : public KmlTarget {
 public:
  // Creates the document's temporary file; throws ConversionError.
  explicit KmlDocument(const std::string& targetPath);

  void Append(std::string_view bytes) override;
  void AppendFile(const platform::ScratchFile& file) override;

  // Writes what is buffered and puts the document in place.
  void Commit();

 private:
  static constexpr std::size_t kBufferSize = 256u << 10;
  std::string buffer_;
  platform::ReplacingOutputFile file_;
};

// Appends `text` to `target`; for trimmed targets every leading and trailing
// character of code 32 or less is dropped first. Adds no line end. A text
// that is empty after trimming appends nothing. Texts of any length are
// written whole.
void WriteKmlLine(KmlTarget& target, std::string_view text);

}  // namespace lorvane::nmea
