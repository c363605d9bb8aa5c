// The sky plot as inline SVG for the satellite-view page: the same layout as
// the PNG picture, drawn by the browser at any size.
#pragma once

#include <string>
#include <vector>

#include "skyplot/SatelliteList.h"

namespace lorvane::web {

// Appends an <svg> element whose view box is the plot's square; it scales to
// the width of its container. Every mark carries a <title> that names the
// satellite, for readers that cannot see the picture.
void AppendSkyPlotSvg(std::string& out, const std::vector<skyplot::SkySatellite>& satellites);

}  // namespace lorvane::web
