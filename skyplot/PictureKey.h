// A name for a sky plot that follows from what the picture shows, so that
// the many seconds of a log whose sky looks the same can share one picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skyplot/SkyPlotLayout.h"

namespace lorvane::skyplot {

// What the plot of `marks` shows, in drawing order: each mark's place, shape,
// fill, outline and whether and how its number is written. Two satellite
// lists draw the same picture when their texts are equal; SNRs within one
// colour band, or a zenith satellite's azimuth, leave the text alone.
std::string DrawnMarksText(const std::vector<SkyPlotMark>& marks);

// A 64-bit hash of `text` (FNV-1a): the same on every machine and in every
// run, so that a document converted again names its pictures as before.
// Among a million pictures two different ones share a hash with a chance
// of about one in 36 million.
std::uint64_t PictureHash(std::string_view text) noexcept;

// The hash as sixteen lowercase hex digits: the picture's name.
std::string PictureKey(std::uint64_t hash);

}  // namespace lorvane::skyplot
