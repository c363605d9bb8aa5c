#include "web/SkyPlotReference.h"

#include <cairo.h>

#include <numbers>
#include <string>
#include <string_view>

#include "skyplot/SkyPlotLayout.h"

namespace lorvane::webtest {
namespace {

using namespace skyplot;

void SetColor(cairo_t* cr, const Rgb& color) {
  cairo_set_source_rgb(cr, color.Red, color.Green, color.Blue);
}

void DrawCentredText(cairo_t* cr, std::string_view text, Point centre, double size) {
  const std::string owned(text);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, owned.c_str(), &extents);
  cairo_move_to(cr, centre.X - (extents.width / 2 + extents.x_bearing),
                centre.Y - (extents.height / 2 + extents.y_bearing));
  cairo_show_text(cr, owned.c_str());
}

void DrawGrid(cairo_t* cr) {
  SetColor(cr, kGrid);
  cairo_set_line_width(cr, 1);
  for (const int elevation : kElevationRings) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, kPlotCentre, kPlotCentre, RingRadius(elevation), 0, 2 * std::numbers::pi);
  }
  cairo_move_to(cr, kPlotCentre, kPlotCentre - kHorizonRadius);
  cairo_line_to(cr, kPlotCentre, kPlotCentre + kHorizonRadius);
  cairo_move_to(cr, kPlotCentre - kHorizonRadius, kPlotCentre);
  cairo_line_to(cr, kPlotCentre + kHorizonRadius, kPlotCentre);
  cairo_stroke(cr);
  for (const auto& label : RingLabels()) {
    DrawCentredText(cr, label.Text, label.Centre, kRingLabelSize);
  }
  SetColor(cr, kInk);
  for (const auto& label : CompassLabels()) DrawCentredText(cr, label.Letter, label.Centre, 12);
}

void TraceMark(cairo_t* cr, const SkyPlotMark& mark) {
  const auto& outline = MarkOutline(mark.System);
  cairo_new_path(cr);
  if (outline.empty()) {
    cairo_arc(cr, mark.Centre.X, mark.Centre.Y, kMarkRadius, 0, 2 * std::numbers::pi);
    return;
  }
  for (const auto& corner : outline) {
    cairo_line_to(cr, mark.Centre.X + corner.X * kMarkRadius,
                  mark.Centre.Y + corner.Y * kMarkRadius);
  }
  cairo_close_path(cr);
}

void DrawMarks(cairo_t* cr, const std::vector<SkyPlotMark>& marks) {
  for (const auto& mark : marks) {
    TraceMark(cr, mark);
    SetColor(cr, mark.Fill);
    cairo_fill_preserve(cr);
    SetColor(cr, mark.Outline);
    cairo_set_line_width(cr, mark.Used ? 1 : 2.2);
    cairo_stroke(cr);
  }
  for (const auto& mark : marks) {
    if (!mark.Labelled) continue;
    SetColor(cr, TextColorOn(mark.Fill));
    DrawCentredText(cr, std::to_string(mark.Prn), mark.LabelCentre, mark.LabelSize);
  }
}

}  // namespace

std::vector<std::uint32_t> ReferenceSkyPlotPixels(const std::vector<SkySatellite>& satellites,
                                                  int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / kPlotSize, size / kPlotSize);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  DrawGrid(cr);
  const auto marks = LayOutSkyPlot(satellites);
  if (marks.empty()) {
    cairo_rectangle(cr, kNoDataBox.X, kNoDataBox.Y, kNoDataBox.Width, kNoDataBox.Height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    SetColor(cr, kInk);
    DrawCentredText(cr, kNoSatelliteData, {kPlotCentre, kPlotCentre}, 15);
  }
  DrawMarks(cr, marks);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> pixels;
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < size; ++x) pixels.push_back(row[x] & 0xffffffu);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

}  // namespace lorvane::webtest
