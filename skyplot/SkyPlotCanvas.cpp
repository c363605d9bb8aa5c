#include "skyplot/SkyPlotCanvas.h"

namespace lorvane::skyplot {

std::string DrawSkyPlotPng(const std::vector<SkySatellite>& satellites) {
  // One canvas for each thread that draws: no two drawings share a surface,
  // and none sets one up again.
  thread_local SkyPlotCanvas canvas(kPictureSize);
  return canvas.DrawPng(satellites);
}

}  // namespace lorvane::skyplot
