// The cairo canvas paints each satellite's mark through coverage masks that
// it draws once per system, kind and place within a pixel. A mark painted so
// must look as the mark drawn on the spot would: filled in its colour and
// stroked with its outline, at its place to a quarter of a pixel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "skyplot/SkyPlotCanvas.h"
#include "skyplot/SkyPlotLayout.h"
#include "support/PngPixels.h"

namespace lorvane::skyplot {
namespace {

using support::PngPixels;

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

PngPixels Drawn(SkyPlotCanvas& canvas, const std::vector<SkySatellite>& satellites) {
  auto pixels = support::ReadPngPixels(canvas.DrawPng(satellites));
  EXPECT_TRUE(pixels.has_value());
  return pixels.value_or(PngPixels{});
}

// `mark` filled and stroked by cairo on `picture`, as a stroke has always
// drawn it, at its place rounded to a quarter pixel.
PngPixels StrokedOn(const PngPixels& picture, const SkyPlotMark& mark, double scale) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width, picture.Height));
  const int stride = cairo_image_surface_get_stride(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (int y = 0; y < picture.Height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.Width; ++x) {
      const auto pixel = picture.At(x, y);
      row[x] = static_cast<std::uint32_t>(pixel.Red << 16 | pixel.Green << 8 | pixel.Blue);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  cairo_t* cr = cairo_create(surface.get());
  const double x = std::round(mark.Centre.X * scale * 4) / 4;
  const double y = std::round(mark.Centre.Y * scale * 4) / 4;
  cairo_scale(cr, scale, scale);
  const auto& outline = MarkOutline(mark.System);
  if (outline.empty()) {
    cairo_arc(cr, x / scale, y / scale, kMarkRadius, 0, 2 * std::numbers::pi);
  } else {
    for (const auto& corner : outline)
      cairo_line_to(cr, x / scale + corner.X * kMarkRadius, y / scale + corner.Y * kMarkRadius);
    cairo_close_path(cr);
  }
  cairo_set_source_rgb(cr, mark.Fill.Red, mark.Fill.Green, mark.Fill.Blue);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, mark.Outline.Red, mark.Outline.Green, mark.Outline.Blue);
  cairo_set_line_width(cr, mark.Used ? 1 : 2.2);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  PngPixels stroked = picture;
  for (int y = 0; y < picture.Height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.Width; ++x) {
      stroked.Pixels[static_cast<std::size_t>(y * picture.Width + x)] = {
          static_cast<int>(row[x] >> 16 & 0xff), static_cast<int>(row[x] >> 8 & 0xff),
          static_cast<int>(row[x] & 0xff)};
    }
  }
  return stroked;
}

// The largest difference in any channel between the two pictures around
// `mark`, leaving out its label (text, not what the masks draw).
int LargestDifferenceAround(const PngPixels& a, const PngPixels& b, const SkyPlotMark& mark,
                            double scale) {
  int largest = 0;
  const int reach = static_cast<int>(20 * scale);
  const int centreX = static_cast<int>(mark.Centre.X * scale);
  const int centreY = static_cast<int>(mark.Centre.Y * scale);
  for (int y = centreY - reach; y <= centreY + reach; ++y) {
    for (int x = centreX - reach; x <= centreX + reach; ++x) {
      if (mark.Labelled && std::abs(x / scale - mark.LabelCentre.X) < 8 &&
          std::abs(y / scale - mark.LabelCentre.Y) < 7)
        continue;
      const auto p = a.At(x, y);
      const auto q = b.At(x, y);
      largest = std::max({largest, std::abs(p.Red - q.Red), std::abs(p.Green - q.Green),
                          std::abs(p.Blue - q.Blue)});
    }
  }
  return largest;
}

TEST(CairoMarks, AMarkLooksAsItsFilledAndStrokedPathAtItsPlace) {
  // One satellite of each system, used and unused, at places whose
  // fractions of a pixel differ; another far away keeps the plot from
  // saying it has no data.
  const std::vector<int> prns = {5, 120, 70, 305, 405, 195, 999};
  const SkySatellite far{true, 33, 45, 315, 45};
  for (const int size : {kPictureSize, 333}) {
    SkyPlotCanvas canvas(size);
    const double scale = size / kPlotSize;
    const PngPixels background = Drawn(canvas, {far});
    int place = 0;
    for (const int prn : prns) {
      for (const bool used : {true, false}) {
        const SkySatellite satellite{used, prn, 38 + place % 5 * 3, 120 + place * 7 % 40,
                                     25 + place};
        ++place;
        SCOPED_TRACE(SatelliteListText({satellite}) + " on " + std::to_string(size));
        const PngPixels painted = Drawn(canvas, {far, satellite});
        const auto marks = LayOutSkyPlot({far, satellite});
        ASSERT_EQ(marks.size(), 2u);
        const SkyPlotMark& mark = marks[0].Prn == prn ? marks[0] : marks[1];
        const PngPixels stroked = StrokedOn(background, mark, scale);
        // A ring's flattened edges and a stroke's may cover an edge pixel a
        // few hundredths apart; a mark a quarter pixel off, or of another
        // shape or outline, differs by 50 and more there.
        EXPECT_LE(LargestDifferenceAround(painted, stroked, mark, scale), 24);
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::skyplot
