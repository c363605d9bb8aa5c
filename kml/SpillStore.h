// Where a section's bytes go once they no longer fit its memory.
#pragma once

#include <string_view>

#include "kml/KmlTarget.h"

namespace lorvane::kml {

// A scratch file, or the section's final place in the document (see
// KmlSection::OfferPlacement).
class SpillStore {
 public:
  virtual ~SpillStore() = default;
  // Appends the bytes; throws platform::ConversionError.
  virtual void Append(std::string_view bytes) = 0;
  // Appends every byte stored so far and then `rest` to `destination`, once
  // at the end of the section.
  virtual void CopyTo(std::string_view rest, KmlTarget& destination) = 0;
};

}  // namespace lorvane::kml
