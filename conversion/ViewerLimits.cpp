#include "conversion/ViewerLimits.h"

namespace lorvane::conversion {
namespace {

// 12345 -> "12,345", as the limit is written.
std::string GroupedThousands(std::int64_t value) {
  std::string digits = std::to_string(value);
  const std::size_t firstGroup = digits.front() == '-' ? 1 : 0;
  for (std::size_t at = digits.size(); at > firstGroup + 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::optional<std::string> PlacemarkLimitNote(std::int64_t placemarks) {
  if (placemarks <= kWebViewerPlacemarkLimit) return std::nullopt;
  return "This document has " + GroupedThousands(placemarks) +
         " placemarks; Google Earth on the web imports at most " +
         GroupedThousands(kWebViewerPlacemarkLimit) + ".";
}

}  // namespace lorvane::conversion
