#include "web/SkyPlotSvg.h"

#include <array>
#include <charconv>
#include <string_view>

#include "skyplot/SkyPlotLayout.h"

namespace lorvane::web {

// The sky plot's layout, colours and list are the skyplot library's.
using namespace skyplot;
namespace {

// Coordinates with two decimals are finer than any screen shows.
void AppendCoordinate(std::string& out, double value) {
  std::array<char, 32> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                 std::chars_format::fixed, 2)
                       .ptr;
  out.append(digits.data(), end);
}

void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendCoordinate(out, value);
  out += '"';
}

void AppendColorAttribute(std::string& out, std::string_view name, const Rgb& color) {
  out += ' ';
  out += name;
  out += "=\"";
  out += HexColor(color);
  out += '"';
}

void AppendText(std::string& out, std::string_view text, Point centre, double size,
                const Rgb& color) {
  out += "<text";
  AppendAttribute(out, "x", centre.X);
  AppendAttribute(out, "y", centre.Y);
  AppendAttribute(out, "font-size", size);
  AppendColorAttribute(out, "fill", color);
  out += ">";
  out += text;
  out += "</text>";
}

void AppendGrid(std::string& out) {
  out += "<g fill=\"none\"";
  AppendColorAttribute(out, "stroke", kGrid);
  out += ">";
  for (const int elevation : kElevationRings) {
    out += "<circle";
    AppendAttribute(out, "cx", kPlotCentre);
    AppendAttribute(out, "cy", kPlotCentre);
    AppendAttribute(out, "r", RingRadius(elevation));
    out += "/>";
  }
  out += "<path d=\"M";
  AppendCoordinate(out, kPlotCentre);
  out += ' ';
  AppendCoordinate(out, kPlotCentre - kHorizonRadius);
  out += "V";
  AppendCoordinate(out, kPlotCentre + kHorizonRadius);
  out += "M";
  AppendCoordinate(out, kPlotCentre - kHorizonRadius);
  out += ' ';
  AppendCoordinate(out, kPlotCentre);
  out += "H";
  AppendCoordinate(out, kPlotCentre + kHorizonRadius);
  out += "\"/></g>";
  for (const auto& label : RingLabels()) {
    AppendText(out, label.Text, label.Centre, kRingLabelSize, kGrid);
  }
  for (const auto& label : CompassLabels())
    AppendText(out, label.Letter, label.Centre, kCompassLabelSize, kInk);
}

void AppendMarkShape(std::string& out, const SkyPlotMark& mark) {
  const auto& outline = MarkOutline(mark.System);
  if (outline.empty()) {
    out += "<circle";
    AppendAttribute(out, "cx", mark.Centre.X);
    AppendAttribute(out, "cy", mark.Centre.Y);
    AppendAttribute(out, "r", kMarkRadius);
  } else {
    out += "<polygon points=\"";
    for (const auto& corner : outline) {
      AppendCoordinate(out, mark.Centre.X + corner.X * kMarkRadius);
      out += ',';
      AppendCoordinate(out, mark.Centre.Y + corner.Y * kMarkRadius);
      out += ' ';
    }
    out.back() = '"';
  }
  AppendColorAttribute(out, "fill", mark.Fill);
  AppendColorAttribute(out, "stroke", mark.Outline);
  AppendAttribute(out, "stroke-width", OutlineWidth(mark.Used));
  out += "/>";
}

void AppendMark(std::string& out, const SkyPlotMark& mark) {
  out += "<g><title>";
  out += SystemName(mark.System);
  out += ' ';
  out += std::to_string(mark.Prn);
  out += mark.Used ? ", used" : ", not used";
  out += "</title>";
  AppendMarkShape(out, mark);
  if (mark.Labelled) {
    AppendText(out, std::to_string(mark.Prn), mark.LabelCentre, mark.LabelSize,
               TextColorOn(mark.Fill));
  }
  out += "</g>";
}

}  // namespace

void AppendSkyPlotSvg(std::string& out, const std::vector<SkySatellite>& satellites) {
  out += "<svg class=\"sky\" viewBox=\"0 0 ";
  AppendCoordinate(out, kPlotSize);
  out += ' ';
  AppendCoordinate(out, kPlotSize);
  out +=
      "\" role=\"img\" aria-label=\"Sky plot\" font-family=\"DejaVu Sans, sans-serif\" "
      "font-weight=\"bold\" text-anchor=\"middle\" dominant-baseline=\"central\">";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>";
  AppendGrid(out);
  const auto marks = LayOutSkyPlot(satellites);
  if (marks.empty()) {
    out += "<rect";
    AppendAttribute(out, "x", kNoDataBox.X);
    AppendAttribute(out, "y", kNoDataBox.Y);
    AppendAttribute(out, "width", kNoDataBox.Width);
    AppendAttribute(out, "height", kNoDataBox.Height);
    out += " fill=\"#ffffff\"/>";
    AppendText(out, kNoSatelliteData, {kPlotCentre, kPlotCentre}, kNoDataTextSize, kInk);
  }
  for (const auto& mark : marks) AppendMark(out, mark);
  out += "</svg>";
}

}  // namespace lorvane::web
