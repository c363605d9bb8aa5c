#include "skyplot/SkyPlotCanvas.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string_view>

#include "skyplot/SkyPlotLayout.h"

namespace lorvane::skyplot {
namespace {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const noexcept { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

void SetColor(cairo_t* cr, const Rgb& color) {
  cairo_set_source_rgb(cr, color.Red, color.Green, color.Blue);
}

// Writes `text` centred on `centre` in the bold face of the plot.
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

// The base state of every drawing: plot units, the plot's bold face.
void SetUpPlot(cairo_t* cr, int size) {
  cairo_scale(cr, size / kPlotSize, size / kPlotSize);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

}  // namespace

struct SkyPlotCanvas::Surfaces {
  Surface background;
  Surface picture;
  Context context;
};

SkyPlotCanvas::SkyPlotCanvas(int size) : size_(size), surfaces_(std::make_unique<Surfaces>()) {
  // Opaque: the pop-ups are white, and a picture without alpha is smaller.
  surfaces_->background.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size));
  {
    Context context(cairo_create(surfaces_->background.get()));
    cairo_t* cr = context.get();
    SetUpPlot(cr, size);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawGrid(cr);
  }
  cairo_surface_flush(surfaces_->background.get());
  surfaces_->picture.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size));
  surfaces_->context.reset(cairo_create(surfaces_->picture.get()));
  SetUpPlot(surfaces_->context.get(), size);
}

SkyPlotCanvas::~SkyPlotCanvas() = default;

std::string SkyPlotCanvas::DrawPng(const std::vector<SkySatellite>& satellites) {
  cairo_surface_t* background = surfaces_->background.get();
  cairo_surface_t* picture = surfaces_->picture.get();
  cairo_t* cr = surfaces_->context.get();
  if (cairo_surface_status(background) != CAIRO_STATUS_SUCCESS ||
      cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  const int stride = cairo_image_surface_get_stride(picture);
  cairo_surface_flush(picture);
  std::memcpy(cairo_image_surface_get_data(picture), cairo_image_surface_get_data(background),
              static_cast<std::size_t>(stride) * static_cast<std::size_t>(size_));
  cairo_surface_mark_dirty(picture);

  cairo_save(cr);
  const auto marks = LayOutSkyPlot(satellites);
  if (marks.empty()) {
    cairo_rectangle(cr, kNoDataBox.X, kNoDataBox.Y, kNoDataBox.Width, kNoDataBox.Height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    SetColor(cr, kInk);
    DrawCentredText(cr, kNoSatelliteData, {kPlotCentre, kPlotCentre}, 15);
  }
  DrawMarks(cr, marks);
  cairo_restore(cr);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return {};
  cairo_surface_flush(picture);
  return png_.Write(cairo_image_surface_get_data(picture), size_, size_, stride);
}

std::string DrawSkyPlotPng(const std::vector<SkySatellite>& satellites) {
  // One canvas for each thread that draws: no two drawings share a surface,
  // and none sets one up again.
  thread_local SkyPlotCanvas canvas(kPictureSize);
  return canvas.DrawPng(satellites);
}

}  // namespace lorvane::skyplot
