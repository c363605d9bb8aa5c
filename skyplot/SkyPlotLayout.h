// Where and how each satellite stands in a sky plot: north up, the horizon
// as the outer ring, the zenith in the middle. The PNG picture and the SVG
// of the satellite-view page draw the same layout, so both show the same.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "skyplot/SatelliteList.h"

namespace lorvane::skyplot {

struct Rgb {
  double Red = 0;
  double Green = 0;
  double Blue = 0;
};

// "#rrggbb", for SVG and CSS.
std::string HexColor(const Rgb& color);

// The plot is drawn on a square of this many units (pixels in the picture,
// the view box in SVG).
inline constexpr double kPlotSize = 200;
inline constexpr double kPlotCentre = kPlotSize / 2;
inline constexpr double kHorizonRadius = 84;
inline constexpr double kMarkRadius = 9;
// The font sizes of the compass letters and of "no satellite data".
inline constexpr double kCompassLabelSize = 12;
inline constexpr double kNoDataTextSize = 15;

// Rings at these elevations, in degrees.
inline constexpr std::array<int, 3> kElevationRings = {0, 30, 60};

// The colour that stands for a signal-to-noise ratio in dB-Hz, in five bands
// (none, below 20, below 30, below 40, 40 and more).
Rgb SignalColor(int snr) noexcept;

// The band's name for the legend: "no signal", "below 20 dB-Hz", ...
std::string_view SignalBandName(int snr) noexcept;

// The colour of text on a mark of `fill`: dark on light colours, white on
// dark ones.
Rgb TextColorOn(const Rgb& fill) noexcept;

inline constexpr Rgb kHollowFill{1, 1, 1};
inline constexpr Rgb kInk{0.13, 0.13, 0.13};
inline constexpr Rgb kGrid{0.62, 0.62, 0.62};

struct Point {
  double X = 0;
  double Y = 0;
};

// The outline of a system's mark: empty for a circle, else the corners of a
// polygon around (0, 0) for a mark of radius 1, y pointing down. GPS is a
// circle, GLONASS a square, Galileo a triangle, BeiDou a triangle pointing
// down, SBAS a diamond, QZSS a hexagon, other systems an octagon.
const std::vector<Point>& MarkOutline(SatelliteSystem system);

// The width of a mark's outline: thin around a used satellite's filled
// mark, thick around an unused one's hollow mark.
constexpr double OutlineWidth(bool used) noexcept { return used ? 1 : 2.2; }

// How far a mark of any system reaches from its centre, its outline
// included: the triangles' corners, pushed out by half the thick outline.
double MarkReach() noexcept;

struct SkyPlotMark {
  Point Centre;
  SatelliteSystem System = SatelliteSystem::Other;
  bool Used = false;
  Rgb Fill;     // the signal colour when used, else white
  Rgb Outline;  // the signal colour when not used, else dark
  int Prn = 0;
  bool Labelled = false;  // the PRN is written on the mark
  double LabelSize = 0;   // the font size of the label
  // Where the label stands: the mark's centre, but nearer the wide side of
  // a triangle.
  Point LabelCentre;
};

// The marks of `satellites` that have a place in the sky (HasPlaceInTheSky),
// the unused ones first so that the used ones stay on
// top. A PRN is written on its mark where the label fits and does not cover
// another label; the used and strongest satellites get theirs first.
std::vector<SkyPlotMark> LayOutSkyPlot(const std::vector<SkySatellite>& satellites);

// The point of the plot at `elevation` and `azimuth` degrees.
Point SkyPoint(double elevation, double azimuth) noexcept;

// The radius of the ring at `elevation` degrees.
double RingRadius(double elevation) noexcept;

// The four compass letters and where they stand, outside the horizon ring.
struct CompassLabel {
  std::string_view Letter;
  Point Centre;
};
std::array<CompassLabel, 4> CompassLabels() noexcept;

// The elevations of the inner rings ("30°", "60°"), written in the grid's
// colour just above each ring, beside the north line.
struct RingLabel {
  std::string_view Text;
  Point Centre;
};
inline constexpr double kRingLabelSize = 10;
std::array<RingLabel, 2> RingLabels() noexcept;

inline constexpr std::string_view kNoSatelliteData = "no satellite data";

// The white box that keeps the grid from running through that text.
struct Box {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};
inline constexpr Box kNoDataBox{20, 88, 160, 24};

}  // namespace lorvane::skyplot
