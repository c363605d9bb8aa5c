// The sky plot's picture, whichever canvas draws it (cairo on Linux, GDI+ on
// Windows): the marks stand where the layout puts them, in their colours,
// on the white plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "skyplot/SkyPlotCanvas.h"
#include "skyplot/SkyPlotLayout.h"
#include "support/PngPixels.h"

namespace lorvane::skyplot {
namespace {

using support::PixelColor;
using support::PngPixels;
using support::ReadPngPixels;

PixelColor Expected(const Rgb& color) {
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return {channel(color.Red), channel(color.Green), channel(color.Blue)};
}

constexpr PixelColor kWhite{255, 255, 255};

// Within `tolerance` in each channel: edges nearby may blend a little.
::testing::AssertionResult Near(const PixelColor& actual, const PixelColor& expected,
                                int tolerance) {
  if (std::abs(actual.Red - expected.Red) <= tolerance &&
      std::abs(actual.Green - expected.Green) <= tolerance &&
      std::abs(actual.Blue - expected.Blue) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << actual.Red << ", " << actual.Green << ", "
                                       << actual.Blue << ") is not near (" << expected.Red << ", "
                                       << expected.Green << ", " << expected.Blue << ")";
}

PngPixels Drawn(const std::vector<SkySatellite>& satellites) {
  const std::string png = DrawSkyPlotPng(satellites);
  EXPECT_FALSE(png.empty());
  const auto pixels = ReadPngPixels(png);
  EXPECT_TRUE(pixels.has_value());
  return pixels.value_or(PngPixels{});
}

// The pixel of the plot's point, as both canvases place pixels: pixel (i, j)
// covers the units from i to i + 1 and from j to j + 1.
PixelColor PixelAt(const PngPixels& picture, Point point) {
  return picture.At(static_cast<int>(std::floor(point.X)), static_cast<int>(std::floor(point.Y)));
}

// Far from the rings, the letters and every mark of the lists below.
constexpr Point kBlankCorners[] = {{4.5, 4.5}, {195.5, 4.5}, {4.5, 195.5}, {195.5, 195.5}};

struct PlotCase {
  const char* what;
  std::vector<SkySatellite> satellites;
};

// Marks of every shape and signal band, apart from each other, with their
// centres on whole units so that the pixels looked at lie well inside them.
std::vector<PlotCase> PlotCases() {
  return {
      {"one GPS satellite", {{true, 5, 45, 90, 45}}},
      {"every system and band",
       {{true, 5, 45, 90, 45},      // GPS, circle, east
        {true, 70, 30, 180, 25},    // GLONASS, square, south
        {true, 305, 45, 270, 35},   // Galileo, triangle, west
        {true, 405, 60, 0, 15},     // BeiDou, triangle pointing down, north
        {true, 120, 15, 90, 0},     // SBAS, diamond, three digits
        {true, 195, 15, 270, 42},   // QZSS, hexagon
        {true, 999, 0, 180, 33}}},  // other, octagon, on the horizon
      {"used and unused",
       {{false, 12, 75, 180, 30}, {true, 7, 45, 90, 22}, {false, 9, 30, 270, 0}}},
  };
}

TEST(SkyPlotPicture, MarksStandWhereTheLayoutPutsThemInTheirColours) {
  for (const auto& c : PlotCases()) {
    SCOPED_TRACE(c.what);
    const PngPixels picture = Drawn(c.satellites);
    ASSERT_EQ(picture.Width, kPictureSize);
    ASSERT_EQ(picture.Height, kPictureSize);
    const auto marks = LayOutSkyPlot(c.satellites);
    ASSERT_EQ(marks.size(), c.satellites.size());
    for (const auto& mark : marks) {
      SCOPED_TRACE("PRN " + std::to_string(mark.Prn));
      // Looked at beside the centre, on the side away from the label, so
      // that no digit covers it.
      const double labelShift = mark.LabelCentre.Y - mark.Centre.Y;
      const double step = labelShift > 0 ? -4.5 : labelShift < 0 ? 4.5 : -5.5;
      const Point inside{mark.Centre.X + 0.5, mark.Centre.Y + step};
      EXPECT_TRUE(Near(PixelAt(picture, inside), Expected(mark.Fill), 12));
      if (!mark.Used) {
        // The wide outline in the signal's colour, where the circle crosses
        // the north-south line below the centre.
        const Point onOutline{mark.Centre.X + 0.5, mark.Centre.Y + kMarkRadius};
        EXPECT_TRUE(Near(PixelAt(picture, onOutline), Expected(mark.Outline), 48));
      }
    }
    for (const Point corner : kBlankCorners) EXPECT_TRUE(Near(PixelAt(picture, corner), kWhite, 0));
  }
}

TEST(SkyPlotPicture, ThePlotWithoutMarksSaysSoInItsWhiteBox) {
  const std::vector<std::vector<SkySatellite>> lists = {
      {}, {{true, 5, 0, 0, 40}},  // a satellite without a place draws no mark
  };
  for (const auto& satellites : lists) {
    SCOPED_TRACE(satellites.size());
    const PngPixels picture = Drawn(satellites);
    ASSERT_EQ(picture.Width, kPictureSize);
    ASSERT_EQ(picture.Height, kPictureSize);
    // The box hides the east-west line at its ends, left of the text.
    EXPECT_TRUE(Near(PixelAt(picture, {kNoDataBox.X + 1.5, kPlotCentre}), kWhite, 0));
    // The outer ring outside the box still runs through that line.
    EXPECT_FALSE(Near(PixelAt(picture, {kPlotCentre - kHorizonRadius, kPlotCentre}), kWhite, 32));
    // The text is written: dark ink somewhere along the middle of the box.
    int inked = 0;
    for (int x = 40; x < 160; ++x) {
      for (int y = 94; y < 106; ++y) {
        if (picture.At(x, y).Red < 96) ++inked;
      }
    }
    EXPECT_GT(inked, 40);
    for (const Point corner : kBlankCorners) EXPECT_TRUE(Near(PixelAt(picture, corner), kWhite, 0));
  }
}

TEST(SkyPlotPicture, EachPictureStartsFromTheBareBackground) {
  // A picture drawn after another shows none of the other's marks.
  const std::vector<SkySatellite> east = {{true, 5, 45, 90, 45}};
  const std::vector<SkySatellite> west = {{true, 6, 45, 270, 45}};
  Drawn(east);
  const PngPixels picture = Drawn(west);
  ASSERT_EQ(picture.Width, kPictureSize);
  EXPECT_TRUE(Near(PixelAt(picture, {142.5, 94.5}), kWhite, 0));
  EXPECT_EQ(DrawSkyPlotPng(east), DrawSkyPlotPng(east));
}

}  // namespace
}  // namespace lorvane::skyplot
