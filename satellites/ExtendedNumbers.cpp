#include "satellites/ExtendedNumbers.h"

#include <cstddef>
#include <iterator>
#include <optional>

namespace lorvane::satellites {
namespace {

// A number must never fall into two ranges: the table says so once, here.
constexpr bool RangesAscendApart() noexcept {
  for (std::size_t i = 0; i < std::size(kExtendedRanges); ++i) {
    if (kExtendedRanges[i].First > kExtendedRanges[i].Last) return false;
    if (i > 0 && kExtendedRanges[i].First <= kExtendedRanges[i - 1].Last) return false;
  }
  return true;
}
static_assert(RangesAscendApart());

// The range that a system's own numbering 1, 2, ... runs into: the only one
// of the system. SBAS has two and none counts from 1.
std::optional<NumberRange> OwnNumberingRange(SatelliteSystem system) noexcept {
  std::optional<NumberRange> found;
  for (const NumberRange& range : kExtendedRanges) {
    if (range.System != system) continue;
    if (found) return std::nullopt;
    found = range;
  }
  return found;
}

std::int32_t SizeOf(const NumberRange& range) noexcept { return range.Last - range.First + 1; }

}  // namespace

SatelliteSystem SystemOfPrn(std::int32_t prn) noexcept {
  for (const NumberRange& range : kExtendedRanges) {
    if (prn >= range.First && prn <= range.Last) return range.System;
  }
  return SatelliteSystem::Other;
}

std::int32_t OwnNumberingCount(SatelliteSystem system) noexcept {
  const std::optional<NumberRange> range = OwnNumberingRange(system);
  return range ? SizeOf(*range) : 0;
}

std::int32_t MoveIntoExtendedRange(SatelliteSystem system, std::int32_t ownNumber) noexcept {
  const std::optional<NumberRange> range = OwnNumberingRange(system);
  if (!range || ownNumber < 1 || ownNumber > SizeOf(*range)) return ownNumber;
  return range->First + ownNumber - 1;
}

}  // namespace lorvane::satellites
