// The sky plot drawn the plain way, as the site drew it before it kept a
// canvas and a background: a new surface for every picture, everything on
// it drawn in order. It exists so that tests can hold the fast drawing to
// the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "skyplot/SatelliteList.h"

namespace lorvane::webtest {

// The pixels of the sky plot of `satellites`, `size` pixels square, row by
// row, as 0xRRGGBB words.
std::vector<std::uint32_t> ReferenceSkyPlotPixels(const std::vector<skyplot::SkySatellite>& satellites,
                                                  int size);

}  // namespace lorvane::webtest
