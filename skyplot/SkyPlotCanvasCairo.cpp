#include "skyplot/SkyPlotCanvas.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string_view>
#include <unordered_map>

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
  for (const auto& label : CompassLabels())
    DrawCentredText(cr, label.Letter, label.Centre, kCompassLabelSize);
}

// Adds the outline of a mark of `system` centred on `centre`, grown by
// `grow` units on every side (shrunk when negative), to the path: a circle,
// or the polygon whose sides stand `grow` units off the mark's, which is
// where a stroke's mitred corners end.
void TraceMark(cairo_t* cr, SatelliteSystem system, Point centre, double grow) {
  const auto& outline = MarkOutline(system);
  if (outline.empty()) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.X, centre.Y, kMarkRadius + grow, 0, 2 * std::numbers::pi);
    return;
  }
  // A regular polygon's corner lies 1/cos(pi/n) farther out than its sides.
  const double cornerGrow = grow / std::cos(std::numbers::pi / static_cast<double>(outline.size()));
  const double scale = kMarkRadius + cornerGrow / std::hypot(outline.front().X, outline.front().Y);
  cairo_move_to(cr, centre.X + outline.front().X * scale, centre.Y + outline.front().Y * scale);
  for (const auto& corner : outline) {
    cairo_line_to(cr, centre.X + corner.X * scale, centre.Y + corner.Y * scale);
  }
  cairo_close_path(cr);
}

// A mark's coverage of the pixels around it, as two masks that the mark's
// colours are painted through: its inside, and its outline (the ring a
// stroke of the outline's width covers). Every mark of one system, kind and
// place within a pixel covers the same pixels in the same measure, so a
// mask is drawn once and a mark costs two small paints instead of the
// rasterising of two paths.
struct MarkMasks {
  Surface Inside;
  Surface Outline;
};

// Marks are placed to a quarter of a pixel: the sixteen masks of each
// system and kind then hold every place a mark can have, within an eighth
// of a pixel of where it stands.
constexpr int kPlacesPerPixel = 4;

class MarkMaskCache {
 public:
  explicit MarkMaskCache(double scale)
      : scale_(scale),
        // The largest mark, and a pixel for the place and one for the
        // smoothed edge.
        halfSide_(static_cast<int>(std::ceil(MarkReach() * scale)) + 2) {}

  // Paints `mark` in its colours through its masks; `cr` is in plot units.
  void Paint(cairo_t* cr, const SkyPlotMark& mark) {
    const double x = std::round(mark.Centre.X * scale_ * kPlacesPerPixel) / kPlacesPerPixel;
    const double y = std::round(mark.Centre.Y * scale_ * kPlacesPerPixel) / kPlacesPerPixel;
    const double pixelX = std::floor(x);
    const double pixelY = std::floor(y);
    const MarkMasks& masks =
        MasksOf(mark.System, mark.Used, static_cast<int>((x - pixelX) * kPlacesPerPixel),
                static_cast<int>((y - pixelY) * kPlacesPerPixel));
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetColor(cr, mark.Fill);
    cairo_mask_surface(cr, masks.Inside.get(), pixelX - halfSide_, pixelY - halfSide_);
    SetColor(cr, mark.Outline);
    cairo_mask_surface(cr, masks.Outline.get(), pixelX - halfSide_, pixelY - halfSide_);
    cairo_restore(cr);
  }

 private:
  const MarkMasks& MasksOf(SatelliteSystem system, bool used, int placeX, int placeY) {
    const int key = ((static_cast<int>(system) * 2 + (used ? 1 : 0)) * kPlacesPerPixel + placeX) *
                        kPlacesPerPixel +
                    placeY;
    auto [entry, made] = masks_.try_emplace(key);
    if (!made) return entry->second;
    const Point centre{(halfSide_ + static_cast<double>(placeX) / kPlacesPerPixel) / scale_,
                       (halfSide_ + static_cast<double>(placeY) / kPlacesPerPixel) / scale_};
    const auto draw = [&](auto trace) {
      Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, 2 * halfSide_, 2 * halfSide_));
      Context context(cairo_create(mask.get()));
      cairo_t* cr = context.get();
      cairo_scale(cr, scale_, scale_);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      trace(cr);
      cairo_fill(cr);
      return mask;
    };
    const double halfWidth = OutlineWidth(used) / 2;
    entry->second.Inside = draw([&](cairo_t* cr) { TraceMark(cr, system, centre, 0); });
    entry->second.Outline = draw([&](cairo_t* cr) {
      TraceMark(cr, system, centre, halfWidth);
      TraceMark(cr, system, centre, -halfWidth);
    });
    return entry->second;
  }

  double scale_;
  int halfSide_;
  std::unordered_map<int, MarkMasks> masks_;
};

void DrawMarks(cairo_t* cr, MarkMaskCache& masks, const std::vector<SkyPlotMark>& marks) {
  for (const auto& mark : marks) masks.Paint(cr, mark);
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
  std::unique_ptr<MarkMaskCache> marks;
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
  surfaces_->marks = std::make_unique<MarkMaskCache>(size / kPlotSize);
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
    DrawCentredText(cr, kNoSatelliteData, {kPlotCentre, kPlotCentre}, kNoDataTextSize);
  }
  DrawMarks(cr, *surfaces_->marks, marks);
  cairo_restore(cr);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return {};
  cairo_surface_flush(picture);
  return png_.Write(cairo_image_surface_get_data(picture), size_, size_, stride);
}

}  // namespace lorvane::skyplot
