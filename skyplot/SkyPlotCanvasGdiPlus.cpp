// The sky plot drawn with GDI+, which every Windows has and Wine implements:
// the Windows build's canvas, drawing what the cairo one draws, at the same
// places.
#include "skyplot/SkyPlotCanvas.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: gdiplus.h builds on its types.
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/WideText.h"
#include "skyplot/SkyPlotLayout.h"

namespace lorvane::skyplot {
namespace {

namespace gdi = Gdiplus::DllExports;
using Gdiplus::ARGB;
using Gdiplus::Ok;

struct GraphicsRelease {
  void operator()(Gdiplus::GpGraphics* graphics) const noexcept {
    gdi::GdipDeleteGraphics(graphics);
  }
};
struct BitmapRelease {
  void operator()(Gdiplus::GpBitmap* bitmap) const noexcept { gdi::GdipDisposeImage(bitmap); }
};
struct BrushRelease {
  void operator()(Gdiplus::GpSolidFill* brush) const noexcept { gdi::GdipDeleteBrush(brush); }
};
struct PenRelease {
  void operator()(Gdiplus::GpPen* pen) const noexcept { gdi::GdipDeletePen(pen); }
};
struct FontRelease {
  void operator()(Gdiplus::GpFont* font) const noexcept { gdi::GdipDeleteFont(font); }
};
struct StringFormatRelease {
  void operator()(Gdiplus::GpStringFormat* format) const noexcept {
    gdi::GdipDeleteStringFormat(format);
  }
};
using Graphics = std::unique_ptr<Gdiplus::GpGraphics, GraphicsRelease>;
using Bitmap = std::unique_ptr<Gdiplus::GpBitmap, BitmapRelease>;
using Brush = std::unique_ptr<Gdiplus::GpSolidFill, BrushRelease>;
using Pen = std::unique_ptr<Gdiplus::GpPen, PenRelease>;
using Font = std::unique_ptr<Gdiplus::GpFont, FontRelease>;
using StringFormat = std::unique_ptr<Gdiplus::GpStringFormat, StringFormatRelease>;

// GDI+ for the whole process, and the face that every canvas writes in.
struct GdiPlusSession {
  bool Started = false;
  // Null when no sans-serif face exists (a bare Wine prefix can lack even
  // the generic one): the plot is then drawn without its texts.
  Gdiplus::GpFontFamily* Family = nullptr;
};

Gdiplus::GpFontFamily* FindPlotFamily() {
  // The same look on every Windows, and under Wine wherever Debian's fonts
  // are visible to it.
  constexpr const wchar_t* kFamilies[] = {L"Arial", L"Tahoma", L"Liberation Sans", L"DejaVu Sans"};
  for (const wchar_t* name : kFamilies) {
    Gdiplus::GpFontFamily* family = nullptr;
    if (gdi::GdipCreateFontFamilyFromName(name, nullptr, &family) == Ok && family != nullptr) {
      return family;
    }
  }
  Gdiplus::GpFontFamily* generic = nullptr;
  if (gdi::GdipGetGenericFontFamilySansSerif(&generic) == Ok) return generic;
  return nullptr;
}

// Started on the first canvas and kept until the process ends: a canvas is
// thread-local, and another thread's may outlive any static object, so GDI+
// is never shut down under one. The face found then stays for the same
// reason.
const GdiPlusSession& Session() {
  static const GdiPlusSession session = [] {
    GdiPlusSession started;
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Ok) return started;
    started.Started = true;
    started.Family = FindPlotFamily();
    return started;
  }();
  return session;
}

ARGB ToArgb(const Rgb& color) noexcept {
  const auto channel = [](double value) {
    return static_cast<ARGB>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
  };
  return 0xff000000u | channel(color.Red) << 16 | channel(color.Green) << 8 | channel(color.Blue);
}

// Everything one drawing needs besides its target: one brush and one pen
// recoloured as it goes, the centring format, and the fonts by size, made
// on first use and kept for the pictures after.
class PlotPainter {
 public:
  bool SetUp() {
    Gdiplus::GpSolidFill* brush = nullptr;
    Gdiplus::GpPen* pen = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
    if (gdi::GdipCreateSolidFill(ToArgb(kInk), &brush) != Ok) return false;
    brush_.reset(brush);
    if (gdi::GdipCreatePen1(ToArgb(kInk), 1, Gdiplus::UnitPixel, &pen) != Ok) return false;
    pen_.reset(pen);
    const INT flags = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip;
    if (gdi::GdipCreateStringFormat(flags, LANG_NEUTRAL, &format) != Ok) return false;
    format_.reset(format);
    return gdi::GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentCenter) == Ok &&
           gdi::GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter) == Ok;
  }

  // The brush and the pen in `color`; null when GDI+ fails.
  Gdiplus::GpSolidFill* BrushOf(const Rgb& color) {
    return gdi::GdipSetSolidFillColor(brush_.get(), ToArgb(color)) == Ok ? brush_.get() : nullptr;
  }
  Gdiplus::GpPen* PenOf(const Rgb& color, double width) {
    if (gdi::GdipSetPenColor(pen_.get(), ToArgb(color)) != Ok) return nullptr;
    if (gdi::GdipSetPenWidth(pen_.get(), static_cast<Gdiplus::REAL>(width)) != Ok) return nullptr;
    return pen_.get();
  }

  // Writes `text` centred on `centre` in the plot's bold face; with no face
  // at all nothing is written, and that is no failure.
  bool DrawCentredText(Gdiplus::GpGraphics* graphics, std::string_view text, Point centre,
                       double size, const Rgb& color) {
    if (Session().Family == nullptr) return true;
    Gdiplus::GpFont* font = FontOf(size);
    Gdiplus::GpSolidFill* brush = BrushOf(color);
    if (font == nullptr || brush == nullptr) return false;
    // The text's line is centred in a box around the point, wide enough for
    // any of the plot's texts and never clipped to it.
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(centre.X - kPlotSize / 2),
                             static_cast<Gdiplus::REAL>(centre.Y - size),
                             static_cast<Gdiplus::REAL>(kPlotSize),
                             static_cast<Gdiplus::REAL>(2 * size));
    // The plot's texts are UTF-8 ("30°"); GDI+ takes UTF-16.
    const std::wstring wide = platform::WideFromUtf8(text);
    return gdi::GdipDrawString(graphics, wide.c_str(), static_cast<INT>(wide.size()), font, &box,
                               format_.get(), brush) == Ok;
  }

 private:
  Gdiplus::GpFont* FontOf(double size) {
    for (const auto& [fontSize, font] : fonts_) {
      if (fontSize == size) return font.get();
    }
    Gdiplus::GpFont* font = nullptr;
    if (gdi::GdipCreateFont(Session().Family, static_cast<Gdiplus::REAL>(size),
                            Gdiplus::FontStyleBold, Gdiplus::UnitPixel, &font) != Ok) {
      return nullptr;
    }
    fonts_.emplace_back(size, Font(font));
    return font;
  }

  Brush brush_;
  Pen pen_;
  StringFormat format_;
  std::vector<std::pair<double, Font>> fonts_;
};

// The base state of every drawing: plot units, smooth edges and text, and
// pixels centred half a unit into the plot as cairo has them, so that both
// canvases put a mark on the same pixels.
bool SetUpPlot(Gdiplus::GpGraphics* graphics, int size) {
  const auto scale = static_cast<Gdiplus::REAL>(size / kPlotSize);
  return gdi::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias) == Ok &&
         gdi::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAlias) == Ok &&
         gdi::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf) == Ok &&
         gdi::GdipScaleWorldTransform(graphics, scale, scale, Gdiplus::MatrixOrderPrepend) == Ok;
}

bool DrawGrid(Gdiplus::GpGraphics* graphics, PlotPainter& painter) {
  Gdiplus::GpPen* pen = painter.PenOf(kGrid, 1);
  if (pen == nullptr) return false;
  for (const int elevation : kElevationRings) {
    const auto radius = static_cast<Gdiplus::REAL>(RingRadius(elevation));
    const auto corner = static_cast<Gdiplus::REAL>(kPlotCentre) - radius;
    if (gdi::GdipDrawEllipse(graphics, pen, corner, corner, 2 * radius, 2 * radius) != Ok) {
      return false;
    }
  }
  constexpr auto kCentre = static_cast<Gdiplus::REAL>(kPlotCentre);
  constexpr auto kNear = static_cast<Gdiplus::REAL>(kPlotCentre - kHorizonRadius);
  constexpr auto kFar = static_cast<Gdiplus::REAL>(kPlotCentre + kHorizonRadius);
  if (gdi::GdipDrawLine(graphics, pen, kCentre, kNear, kCentre, kFar) != Ok ||
      gdi::GdipDrawLine(graphics, pen, kNear, kCentre, kFar, kCentre) != Ok) {
    return false;
  }
  for (const auto& label : RingLabels()) {
    if (!painter.DrawCentredText(graphics, label.Text, label.Centre, kRingLabelSize, kGrid)) {
      return false;
    }
  }
  for (const auto& label : CompassLabels()) {
    if (!painter.DrawCentredText(graphics, label.Letter, label.Centre, kCompassLabelSize, kInk))
      return false;
  }
  return true;
}

bool DrawMark(Gdiplus::GpGraphics* graphics, PlotPainter& painter, const SkyPlotMark& mark) {
  const auto& outline = MarkOutline(mark.System);
  Gdiplus::GpSolidFill* brush = painter.BrushOf(mark.Fill);
  if (brush == nullptr) return false;
  if (outline.empty()) {
    constexpr auto kRadius = static_cast<Gdiplus::REAL>(kMarkRadius);
    const auto left = static_cast<Gdiplus::REAL>(mark.Centre.X) - kRadius;
    const auto top = static_cast<Gdiplus::REAL>(mark.Centre.Y) - kRadius;
    if (gdi::GdipFillEllipse(graphics, brush, left, top, 2 * kRadius, 2 * kRadius) != Ok) {
      return false;
    }
    Gdiplus::GpPen* pen = painter.PenOf(mark.Outline, OutlineWidth(mark.Used));
    return pen != nullptr &&
           gdi::GdipDrawEllipse(graphics, pen, left, top, 2 * kRadius, 2 * kRadius) == Ok;
  }
  std::vector<Gdiplus::PointF> corners;
  corners.reserve(outline.size());
  for (const auto& corner : outline) {
    corners.emplace_back(static_cast<Gdiplus::REAL>(mark.Centre.X + corner.X * kMarkRadius),
                         static_cast<Gdiplus::REAL>(mark.Centre.Y + corner.Y * kMarkRadius));
  }
  const auto count = static_cast<INT>(corners.size());
  if (gdi::GdipFillPolygon(graphics, brush, corners.data(), count, Gdiplus::FillModeAlternate) !=
      Ok) {
    return false;
  }
  Gdiplus::GpPen* pen = painter.PenOf(mark.Outline, OutlineWidth(mark.Used));
  return pen != nullptr && gdi::GdipDrawPolygon(graphics, pen, corners.data(), count) == Ok;
}

bool DrawMarks(Gdiplus::GpGraphics* graphics, PlotPainter& painter,
               const std::vector<SkyPlotMark>& marks) {
  for (const auto& mark : marks) {
    if (!DrawMark(graphics, painter, mark)) return false;
  }
  for (const auto& mark : marks) {
    if (!mark.Labelled) continue;
    if (!painter.DrawCentredText(graphics, std::to_string(mark.Prn), mark.LabelCentre,
                                 mark.LabelSize, TextColorOn(mark.Fill))) {
      return false;
    }
  }
  return true;
}

bool DrawNoData(Gdiplus::GpGraphics* graphics, PlotPainter& painter) {
  Gdiplus::GpSolidFill* white = painter.BrushOf(kHollowFill);
  return white != nullptr &&
         gdi::GdipFillRectangle(graphics, white, static_cast<Gdiplus::REAL>(kNoDataBox.X),
                                static_cast<Gdiplus::REAL>(kNoDataBox.Y),
                                static_cast<Gdiplus::REAL>(kNoDataBox.Width),
                                static_cast<Gdiplus::REAL>(kNoDataBox.Height)) == Ok &&
         painter.DrawCentredText(graphics, kNoSatelliteData, {kPlotCentre, kPlotCentre},
                                 kNoDataTextSize, kInk);
}

// Opaque 32-bit pixels, 0x..RRGGBB words as the PNG writer reads them.
constexpr Gdiplus::PixelFormat kPixelFormat = PixelFormat32bppRGB;

Bitmap MakeBitmap(int size) {
  Gdiplus::GpBitmap* bitmap = nullptr;
  if (gdi::GdipCreateBitmapFromScan0(size, size, 0, kPixelFormat, nullptr, &bitmap) != Ok) {
    return nullptr;
  }
  return Bitmap(bitmap);
}

Graphics MakeGraphics(Gdiplus::GpBitmap* bitmap, int size) {
  Gdiplus::GpGraphics* graphics = nullptr;
  if (gdi::GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return nullptr;
  Graphics owned(graphics);
  if (!SetUpPlot(graphics, size)) return nullptr;
  return owned;
}

// The bitmap's pixels locked for reading or writing, unlocked when it ends.
class LockedPixels {
 public:
  LockedPixels(Gdiplus::GpBitmap* bitmap, int size, Gdiplus::ImageLockMode mode) : bitmap_(bitmap) {
    const Gdiplus::Rect whole(0, 0, size, size);
    locked_ = gdi::GdipBitmapLockBits(bitmap, &whole, static_cast<UINT>(mode), kPixelFormat,
                                      &data_) == Ok;
  }
  ~LockedPixels() {
    if (locked_) gdi::GdipBitmapUnlockBits(bitmap_, &data_);
  }
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  bool Locked() const noexcept { return locked_; }
  unsigned char* Row(int y) const noexcept {
    return static_cast<unsigned char*>(data_.Scan0) + static_cast<std::ptrdiff_t>(y) * data_.Stride;
  }
  int Stride() const noexcept { return data_.Stride; }
  const unsigned char* Pixels() const noexcept {
    return static_cast<const unsigned char*>(data_.Scan0);
  }

 private:
  Gdiplus::GpBitmap* bitmap_;
  Gdiplus::BitmapData data_{};
  bool locked_ = false;
};

}  // namespace

struct SkyPlotCanvas::Surfaces {
  // The background's pixels, row after row, copied under every picture.
  std::vector<std::uint32_t> background;
  Bitmap picture;
  PlotPainter painter;
  bool ready = false;
};

SkyPlotCanvas::SkyPlotCanvas(int size) : size_(size), surfaces_(std::make_unique<Surfaces>()) {
  if (size <= 0 || !Session().Started || !surfaces_->painter.SetUp()) return;
  {
    Bitmap background = MakeBitmap(size);
    if (!background) return;
    Graphics graphics = MakeGraphics(background.get(), size);
    // White under everything: the pop-ups are white.
    if (!graphics || gdi::GdipGraphicsClear(graphics.get(), ToArgb(kHollowFill)) != Ok ||
        !DrawGrid(graphics.get(), surfaces_->painter) ||
        gdi::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync) != Ok) {
      return;
    }
    graphics.reset();
    const LockedPixels pixels(background.get(), size, Gdiplus::ImageLockModeRead);
    if (!pixels.Locked()) return;
    const auto columns = static_cast<std::size_t>(size);
    surfaces_->background.resize(columns * columns);
    for (int y = 0; y < size; ++y) {
      std::memcpy(&surfaces_->background[static_cast<std::size_t>(y) * columns], pixels.Row(y),
                  4 * columns);
    }
  }
  surfaces_->picture = MakeBitmap(size);
  surfaces_->ready = static_cast<bool>(surfaces_->picture);
}

SkyPlotCanvas::~SkyPlotCanvas() = default;

std::string SkyPlotCanvas::DrawPng(const std::vector<SkySatellite>& satellites) {
  if (!surfaces_->ready) return {};
  Gdiplus::GpBitmap* picture = surfaces_->picture.get();
  {
    const LockedPixels pixels(picture, size_, Gdiplus::ImageLockModeWrite);
    if (!pixels.Locked()) return {};
    const auto columns = static_cast<std::size_t>(size_);
    for (int y = 0; y < size_; ++y) {
      std::memcpy(pixels.Row(y), &surfaces_->background[static_cast<std::size_t>(y) * columns],
                  4 * columns);
    }
  }
  {
    // A drawing context for this picture alone, gone before the pixels are
    // locked: GDI+ is not asked to lock a bitmap that a context holds.
    const Graphics graphics = MakeGraphics(picture, size_);
    if (!graphics) return {};
    const auto marks = LayOutSkyPlot(satellites);
    if (marks.empty() && !DrawNoData(graphics.get(), surfaces_->painter)) return {};
    if (!DrawMarks(graphics.get(), surfaces_->painter, marks) ||
        gdi::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync) != Ok) {
      return {};
    }
  }
  const LockedPixels pixels(picture, size_, Gdiplus::ImageLockModeRead);
  if (!pixels.Locked()) return {};
  return png_.Write(pixels.Pixels(), size_, size_, pixels.Stride());
}

}  // namespace lorvane::skyplot
