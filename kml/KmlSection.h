// A part of a document that is filled while the log is read and copied into
// the document at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kml/KmlTarget.h"
#include "kml/SpillStore.h"

namespace lorvane::kml {

class KmlDocument;

// A section held in memory up to a limit; past it, the bytes move to an
// unnamed scratch file (or straight into the document, see OfferPlacement),
// so that memory does not grow with the log. The move is written by a thread
// of the section's own while the conversion goes on filling a second buffer;
// so the memory held stays below twice the limit, whatever the pattern of
// appends. A failure to write the scratch file surfaces as
// platform::ConversionError from a later Append or from CopyTo.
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
  // `document` must outlive the section.
  using PlacementGuess = std::function<std::optional<std::uint64_t>()>;
  void OfferPlacement(KmlDocument& document, PlacementGuess guess);

  // Past its memory, the section's bytes go on into `destination` as they
  // leave it, on the section's own thread, and CopyTo(destination) appends
  // only what is still in memory: for a destination that the section's
  // bytes open and that nothing else writes until then. `destination` must
  // outlive the section.
  void SpillInto(KmlTarget& destination) noexcept { spillDestination_ = &destination; }

 private:
  struct Spill;

  std::unique_ptr<SpillStore> MakeStore();

  std::string memory_;
  std::size_t memoryLimit_;
  std::unique_ptr<Spill> spill_;
  KmlDocument* placementDocument_ = nullptr;
  KmlTarget* spillDestination_ = nullptr;
  PlacementGuess placementGuess_;
};

}  // namespace lorvane::kml
