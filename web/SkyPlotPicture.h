// The sky plot as a PNG picture, drawn with cairo, for the pop-ups of the
// documents ("satviewimage.php4?Sat=LIST").
#pragma once

#include <string>
#include <vector>

#include "web/SatelliteList.h"

namespace lorvane::web {

// The picture is this many pixels square; the pop-up shows it at half that
// size, so that it stays sharp on dense screens.
inline constexpr int kPictureSize = 200;

// The PNG bytes of the sky plot of `satellites`; with no satellite that has
// a place in the sky it says "no satellite data". Empty only when cairo
// cannot draw at all (no memory).
std::string DrawSkyPlotPng(const std::vector<SkySatellite>& satellites);

}  // namespace lorvane::web
