/*
 * Turns satellites into sky-plot marks that both canvases draw. LayOutSkyPlot places each
 * satellite by elevation and azimuth, picks its shape from its system and its colours from its
 * SNR, then PlaceLabels decides which PRNs are written. The outline tables are built once in
 * function statics and shared by every call. MarkReach gives the canvases the farthest any
 * outlined mark extends from its centre.
 */
#include "skyplot/SkyPlotLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorvane::skyplot {
namespace {

// Angles run clockwise from straight up, with y growing downward: 4 corners from 45 degrees at
// radius 1.2 put the first corner at about (0.85, -0.85), upper right.
std::vector<Point> RegularPolygon(int corners, double firstAngleDegrees, double radius) {
  std::vector<Point> outline;
  for (int k = 0; k < corners; ++k) {
    const double angle = (firstAngleDegrees + 360.0 * k / corners) * std::numbers::pi / 180;
    outline.push_back({radius * std::sin(angle), -radius * std::cos(angle)});
  }
  return outline;
}

int DigitCount(int prn) noexcept {
  // A minus sign counts as a digit, so -5 gives 2; widening to long long keeps abs defined for the
  // lowest int.
  int digits = prn < 0 ? 2 : 1;
  for (long long rest = std::abs(static_cast<long long>(prn)); rest >= 10; rest /= 10) ++digits;
  return digits;
}

// A label's box, half its width and half its height around the mark's
// centre. Digits of the plot's bold face are about 0.62 of the font size wide.
struct LabelBox {
  Point Centre;
  double HalfWidth = 0;
  double HalfHeight = 0;
};

// The comparison is strict, so boxes that only touch at an edge do not overlap.
bool Overlap(const LabelBox& a, const LabelBox& b) noexcept {
  return std::abs(a.Centre.X - b.Centre.X) < a.HalfWidth + b.HalfWidth &&
         std::abs(a.Centre.Y - b.Centre.Y) < a.HalfHeight + b.HalfHeight;
}

void PlaceLabels(std::vector<SkyPlotMark>& marks, const std::vector<int>& signal) {
  std::vector<std::size_t> order(marks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Used marks claim label room first, then stronger signals; the stable sort keeps list order on
  // ties.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (marks[a].Used != marks[b].Used) return marks[a].Used;
    return signal[a] > signal[b];
  });
  std::vector<LabelBox> placed;
  for (const std::size_t i : order) {
    SkyPlotMark& mark = marks[i];
    const int digits = DigitCount(mark.Prn);
    // PRNs longer than three characters are never labelled. PRN 12 gets size 9 and a box of 5.58
    // by 4.5 half-units.
    if (digits > 3) continue;
    const double size = digits == 3 ? 7 : 9;
    const LabelBox box{mark.LabelCentre, 0.31 * size * digits, 0.5 * size};
    if (std::any_of(placed.begin(), placed.end(),
                    [&](const LabelBox& other) { return Overlap(box, other); })) {
      continue;
    }
    placed.push_back(box);
    mark.Labelled = true;
    mark.LabelSize = size;
  }
}

}  // namespace

// Each channel is clamped and rounded to 0..255: 0.55 gives 140, written "8c".
std::string HexColor(const Rgb& color) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string text = "#";
  for (const double channel : {color.Red, color.Green, color.Blue}) {
    const auto value = static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
    text += kHexDigits[static_cast<std::size_t>(value / 16)];
    text += kHexDigits[static_cast<std::size_t>(value % 16)];
  }
  return text;
}

// An SNR of 19 is red and 20 orange; zero or negative is grey.
Rgb SignalColor(int snr) noexcept {
  if (snr <= 0) return {0.55, 0.55, 0.55};
  if (snr < 20) return {0.83, 0.18, 0.18};
  if (snr < 30) return {0.96, 0.49, 0.0};
  if (snr < 40) return {0.98, 0.75, 0.18};
  return {0.22, 0.56, 0.24};
}

std::string_view SignalBandName(int snr) noexcept {
  if (snr <= 0) return "no signal";
  if (snr < 20) return "below 20 dB-Hz";
  if (snr < 30) return "20 to 29 dB-Hz";
  if (snr < 40) return "30 to 39 dB-Hz";
  return "40 dB-Hz and more";
}

// With Rec. 709 weights the green fill gives about 0.46, so it gets white text, while the yellow
// gives about 0.76 and gets kInk.
Rgb TextColorOn(const Rgb& fill) noexcept {
  const double luminance = 0.2126 * fill.Red + 0.7152 * fill.Green + 0.0722 * fill.Blue;
  return luminance > 0.6 ? kInk : Rgb{1, 1, 1};
}

// An empty outline means a circle, which both canvases trace as an arc. Systems not listed, and
// any value outside the switch, fall through to the octagon.
const std::vector<Point>& MarkOutline(SatelliteSystem system) {
  static const std::vector<Point> circle;
  static const std::vector<Point> square = RegularPolygon(4, 45, 1.2);
  static const std::vector<Point> triangle = RegularPolygon(3, 0, 1.3);
  static const std::vector<Point> downTriangle = RegularPolygon(3, 180, 1.3);
  static const std::vector<Point> diamond = RegularPolygon(4, 0, 1.2);
  static const std::vector<Point> hexagon = RegularPolygon(6, 30, 1.1);
  static const std::vector<Point> octagon = RegularPolygon(8, 22.5, 1.05);
  switch (system) {
    case SatelliteSystem::Gps:
      return circle;
    case SatelliteSystem::Glonass:
      return square;
    case SatelliteSystem::Galileo:
      return triangle;
    case SatelliteSystem::BeiDou:
      return downTriangle;
    case SatelliteSystem::Sbas:
      return diamond;
    case SatelliteSystem::Qzss:
      return hexagon;
    case SatelliteSystem::NavIc:
    case SatelliteSystem::Several:
    case SatelliteSystem::Other:
      break;
  }
  return octagon;
}

// cos(pi/3) is 0.5, so the outline term equals the whole width of an unused mark's outline.
double MarkReach() noexcept {
  // A regular polygon's corner lies 1/cos(pi/n) farther out than its sides,
  // and so than their outline: the triangles' reach the farthest.
  constexpr double kTriangleCorner = 1.3;
  return kTriangleCorner * kMarkRadius + OutlineWidth(false) / 2 / std::cos(std::numbers::pi / 3);
}

Point SkyPoint(double elevation, double azimuth) noexcept {
  const double radius = RingRadius(elevation);
  const double angle = azimuth * std::numbers::pi / 180;
  return {kPlotCentre + radius * std::sin(angle), kPlotCentre - radius * std::cos(angle)};
}

// 90 degrees maps to the centre, 0 to the horizon and 30 to two thirds of the horizon radius.
double RingRadius(double elevation) noexcept { return kHorizonRadius * (90 - elevation) / 90; }

std::vector<SkyPlotMark> LayOutSkyPlot(const std::vector<SkySatellite>& satellites) {
  std::vector<SkyPlotMark> marks;
  std::vector<int> signal;
  // Unused satellites are collected first, so used marks come later and are painted over them;
  // signal stays parallel to marks.
  for (const bool used : {false, true}) {
    for (const auto& satellite : satellites) {
      if (satellite.Used != used) continue;
      if (!HasPlaceInTheSky(satellite)) continue;
      SkyPlotMark mark;
      mark.Centre = SkyPoint(satellite.Elevation, satellite.Azimuth);
      mark.System = SystemOfPrn(satellite.Prn);
      mark.Used = used;
      mark.Fill = used ? SignalColor(satellite.Snr) : kHollowFill;
      mark.Outline = used ? kInk : SignalColor(satellite.Snr);
      mark.Prn = satellite.Prn;
      mark.LabelCentre = mark.Centre;
      // The up-pointing triangle is widest low down, so its label moves down; the down-pointing
      // one's moves up.
      if (mark.System == SatelliteSystem::Galileo) mark.LabelCentre.Y += 0.3 * kMarkRadius;
      if (mark.System == SatelliteSystem::BeiDou) mark.LabelCentre.Y -= 0.3 * kMarkRadius;
      marks.push_back(mark);
      signal.push_back(satellite.Snr);
    }
  }
  PlaceLabels(marks, signal);
  return marks;
}

std::array<CompassLabel, 4> CompassLabels() noexcept {
  constexpr double kOffset = kHorizonRadius + 8;
  return {{{"N", {kPlotCentre, kPlotCentre - kOffset}},
           {"E", {kPlotCentre + kOffset, kPlotCentre}},
           {"S", {kPlotCentre, kPlotCentre + kOffset}},
           {"W", {kPlotCentre - kOffset, kPlotCentre}}}};
}

std::array<RingLabel, 2> RingLabels() noexcept {
  // Ring labels sit 11 units right of the north line and 6 units outside their ring.
  constexpr double kBesideNorthLine = kPlotCentre + 11;
  return {{{"30\u00b0", {kBesideNorthLine, kPlotCentre - RingRadius(30) - 6}},
           {"60\u00b0", {kBesideNorthLine, kPlotCentre - RingRadius(60) - 6}}}};
}

}  // namespace lorvane::skyplot
