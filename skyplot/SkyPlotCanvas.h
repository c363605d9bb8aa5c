// The sky plot as a PNG picture, for the pop-ups of the documents
// ("satviewimage.php4?Sat=LIST"): drawn with cairo on Linux and with GDI+ on
// Windows, the same layout on either.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skyplot/PngWriter.h"
#include "skyplot/SatelliteList.h"

namespace lorvane::skyplot {

// The picture is this many pixels square; the pop-up shows it at half that
// size, so that it stays sharp on dense screens.
inline constexpr int kPictureSize = 200;

// A surface of its own to draw sky plots of one size on, for one thread at
// a time. The plot's fixed background (the rings, the cross and the compass
// letters) is drawn once, when the canvas is made, and copied under every
// picture; only the satellites are drawn anew.
class SkyPlotCanvas {
 public:
  // A canvas of `size` pixels square.
  explicit SkyPlotCanvas(int size);
  ~SkyPlotCanvas();
  SkyPlotCanvas(const SkyPlotCanvas&) = delete;
  SkyPlotCanvas& operator=(const SkyPlotCanvas&) = delete;

  // The PNG bytes of the sky plot of `satellites`; with no satellite that
  // has a place in the sky it says "no satellite data". Empty only when
  // the drawing library cannot draw at all (no memory).
  std::string DrawPng(const std::vector<SkySatellite>& satellites);

 private:
  struct Surfaces;
  int size_;
  std::unique_ptr<Surfaces> surfaces_;
  PngWriter png_;
};

// The sky plot of `satellites` as kPictureSize pixels square, drawn on the
// calling thread's own canvas (made on its first picture); as DrawPng.
std::string DrawSkyPlotPng(const std::vector<SkySatellite>& satellites);

}  // namespace lorvane::skyplot
