// Where KML text goes: the document itself or a section that is copied into
// it at the end.
#pragma once

#include <string_view>

namespace lorvane::platform {
class ScratchFile;
}

namespace lorvane::kml {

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

}  // namespace lorvane::kml
