// What some viewers cannot take of a document: told to the user in a note,
// since the document itself is sound and other viewers read it whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lorvane::conversion {

// Google Earth on the web imports at most this many features at a time;
// Google Earth Pro and other viewers are not limited.
inline constexpr std::int64_t kWebViewerPlacemarkLimit = 10'000;

// "This document has 12,345 placemarks; Google Earth on the web imports at
// most 10,000." for a document of more than kWebViewerPlacemarkLimit
// placemarks; nothing for one within it.
std::optional<std::string> PlacemarkLimitNote(std::int64_t placemarks);

}  // namespace lorvane::conversion
