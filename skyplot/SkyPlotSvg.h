// The sky plot as SVG text, for the satellite-view page and for the pop-ups
// of self-contained documents: the layout that the PNG picture draws, so
// that all three show the same sky. A document carries one plot for each of
// its positions, so the text is kept small: places in tenths of a unit (a
// twentieth of a pixel where the pop-up shows the plot at 100 pixels), the
// colours and widths that marks share set once on a group around them, and
// no blanks between elements: about 1.7 KB for 12 satellites, 650 bytes of
// it the frame that every plot repeats.
#pragma once

#include <string>
#include <vector>

#include "skyplot/SatelliteList.h"

namespace lorvane::skyplot {

// Where the plot stands, which sets its outer attributes.
enum class SvgPlace {
  // The satellite-view page: class "sky", which the page's style sizes to
  // its column, announced as an image, each mark titled with its satellite
  // ("GPS 5, used") for readers that cannot see the picture.
  Page,
  // A document's pop-up: 100 pixels square and no titles, since the table
  // beside it names the satellites.
  Popup,
};

// Appends an <svg> element whose view box is the plot's square, drawn from
// LayOutSkyPlot: the rings, the cross and the compass letters, then the
// marks of the satellites that have a place in the sky (the unused ones
// first, as in the picture), then their labels; "no satellite data" when
// there is none. Only the program's own numbers and texts go in, so the
// text is well-formed XML for any list.
void AppendSkyPlotSvg(std::string& out, const std::vector<SkySatellite>& satellites,
                      SvgPlace place);

}  // namespace lorvane::skyplot
