#include "skyplot/SkyPlotSvg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "skyplot/SkyPlotLayout.h"
#include "skyplot/WholeNumber.h"

namespace lorvane::skyplot {
namespace {

// A place or size in tenths of a unit: a tenth of the 200 units is finer
// than a pixel of any plot a viewer shows.
long long Tenths(double value) noexcept { return std::llround(value * 10); }

// "12", "12.5", "-3.2": one decimal at most.
void AppendTenths(std::string& out, long long tenths) {
  if (tenths < 0) {
    out += '-';
    tenths = -tenths;
  }
  AppendWholeNumber(out, tenths / 10);
  if (tenths % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
  }
}

void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendTenths(out, Tenths(value));
  out += '"';
}

bool SameColor(const Rgb& a, const Rgb& b) noexcept {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// "#rrggbb", or "#rgb" where each channel's two digits are the same.
std::string ShortHexColor(const Rgb& color) {
  std::string hex = HexColor(color);
  if (hex[1] == hex[2] && hex[3] == hex[4] && hex[5] == hex[6]) {
    hex = {'#', hex[1], hex[3], hex[5]};
  }
  return hex;
}

// A plot uses a handful of colours, and a document draws a plot for every
// position: each colour's text is worked out once per thread. The cache
// holds plain bytes only, so that no thread's end has anything to destroy
// (MinGW's ends of threads are not to be trusted with more).
std::string_view ColorText(const Rgb& color) {
  struct Known {
    Rgb Color;
    std::array<char, 8> Text;
    std::size_t Length;
  };
  thread_local std::array<Known, 16> known;
  thread_local std::size_t count = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (SameColor(known[i].Color, color)) return {known[i].Text.data(), known[i].Length};
  }
  // Colours of no band cannot come from the layout; bounded all the same.
  if (count == known.size()) count = 0;
  Known& entry = known[count++];
  const std::string text = ShortHexColor(color);
  entry.Color = color;
  entry.Length = std::min(text.size(), entry.Text.size());
  std::copy_n(text.begin(), entry.Length, entry.Text.begin());
  return {entry.Text.data(), entry.Length};
}

void AppendColorAttribute(std::string& out, std::string_view name, const Rgb& color) {
  out += ' ';
  out += name;
  out += "=\"";
  out += ColorText(color);
  out += '"';
}

void AppendText(std::string& out, std::string_view text, Point centre) {
  out += "<text";
  AppendAttribute(out, "x", centre.X);
  AppendAttribute(out, "y", centre.Y);
  out += '>';
  out += text;
  out += "</text>";
}

// What every plot of `place` begins with: the outer element, the white
// ground, the rings, the cross and the letters.
std::string PlotHead(SvgPlace place) {
  std::string out = place == SvgPlace::Page
                        ? "<svg class=\"sky\" role=\"img\" aria-label=\"Sky plot\""
                        : "<svg width=\"100\" height=\"100\"";
  out += " viewBox=\"0 0 ";
  AppendTenths(out, Tenths(kPlotSize));
  out += ' ';
  AppendTenths(out, Tenths(kPlotSize));
  out +=
      "\" font-family=\"DejaVu Sans,sans-serif\" font-weight=\"bold\" text-anchor=\"middle\" "
      "dominant-baseline=\"central\"><rect";
  AppendAttribute(out, "width", kPlotSize);
  AppendAttribute(out, "height", kPlotSize);
  AppendColorAttribute(out, "fill", kHollowFill);
  // The rings and the cross around the centre, moved there once.
  out += "/><g fill=\"none\"";
  AppendColorAttribute(out, "stroke", kGrid);
  out += " transform=\"translate(";
  AppendTenths(out, Tenths(kPlotCentre));
  out += ' ';
  AppendTenths(out, Tenths(kPlotCentre));
  out += ")\">";
  for (const int elevation : kElevationRings) {
    out += "<circle";
    AppendAttribute(out, "r", RingRadius(elevation));
    out += "/>";
  }
  const long long reach = Tenths(kHorizonRadius);
  out += "<path d=\"M0";
  AppendTenths(out, -reach);
  out += 'V';
  AppendTenths(out, reach);
  out += 'M';
  AppendTenths(out, -reach);
  out += " 0H";
  AppendTenths(out, reach);
  out += "\"/></g><g";
  AppendAttribute(out, "font-size", kRingLabelSize);
  AppendColorAttribute(out, "fill", kGrid);
  out += '>';
  for (const auto& label : RingLabels()) AppendText(out, label.Text, label.Centre);
  out += "</g><g";
  AppendAttribute(out, "font-size", kCompassLabelSize);
  AppendColorAttribute(out, "fill", kInk);
  out += '>';
  for (const auto& label : CompassLabels()) AppendText(out, label.Letter, label.Centre);
  out += "</g>";
  return out;
}

const std::string& CachedPlotHead(SvgPlace place) {
  static const std::string page = PlotHead(SvgPlace::Page);
  static const std::string popup = PlotHead(SvgPlace::Popup);
  return place == SvgPlace::Page ? page : popup;
}

// Two numbers of path data: a blank between them unless the second's sign
// parts them.
void AppendPathPair(std::string& out, long long first, long long second) {
  AppendTenths(out, first);
  if (second >= 0) out += ' ';
  AppendTenths(out, second);
}

// The mark's shape, its element left open for the colours: a circle, or a
// polygon as a path from its first corner, each further corner relative to
// the one before. Every corner is rounded where it stands, so the rounding
// never adds up around the polygon.
void AppendOpenShape(std::string& out, const SkyPlotMark& mark) {
  const auto& outline = MarkOutline(mark.System);
  if (outline.empty()) {
    out += "<circle";
    AppendAttribute(out, "cx", mark.Centre.X);
    AppendAttribute(out, "cy", mark.Centre.Y);
    AppendAttribute(out, "r", kMarkRadius);
    return;
  }
  const auto corner = [&](std::size_t k) {
    return std::pair(Tenths(mark.Centre.X + outline[k].X * kMarkRadius),
                     Tenths(mark.Centre.Y + outline[k].Y * kMarkRadius));
  };
  auto [x, y] = corner(0);
  out += "<path d=\"M";
  AppendPathPair(out, x, y);
  for (std::size_t k = 1; k < outline.size(); ++k) {
    const auto [nextX, nextY] = corner(k);
    if (nextX == x) {
      out += 'v';
      AppendTenths(out, nextY - y);
    } else if (nextY == y) {
      out += 'h';
      AppendTenths(out, nextX - x);
    } else {
      out += 'l';
      AppendPathPair(out, nextX - x, nextY - y);
    }
    x = nextX;
    y = nextY;
  }
  out += "z\"";
}

void AppendTitleAndClose(std::string& out, const SkyPlotMark& mark) {
  out += "><title>";
  out += SystemName(mark.System);
  out += ' ';
  AppendWholeNumber(out, mark.Prn);
  out += mark.Used ? ", used" : ", not used";
  out += "</title>";
  out += MarkOutline(mark.System).empty() ? "</circle>" : "</path>";
}

// Marks of one kind, used or not, in one group that carries the outline's
// width and the fill and outline colours that all of them share.
void AppendMarkGroup(std::string& out, std::span<const SkyPlotMark> marks, SvgPlace place) {
  const SkyPlotMark& first = marks.front();
  const bool sharedFill = std::all_of(marks.begin(), marks.end(), [&](const SkyPlotMark& mark) {
    return SameColor(mark.Fill, first.Fill);
  });
  const bool sharedOutline = std::all_of(marks.begin(), marks.end(), [&](const SkyPlotMark& mark) {
    return SameColor(mark.Outline, first.Outline);
  });
  out += "<g";
  if (sharedFill) AppendColorAttribute(out, "fill", first.Fill);
  if (sharedOutline) AppendColorAttribute(out, "stroke", first.Outline);
  // 1 is SVG's own default.
  if (OutlineWidth(first.Used) != 1) AppendAttribute(out, "stroke-width", OutlineWidth(first.Used));
  out += '>';
  for (const SkyPlotMark& mark : marks) {
    AppendOpenShape(out, mark);
    if (!sharedFill) AppendColorAttribute(out, "fill", mark.Fill);
    if (!sharedOutline) AppendColorAttribute(out, "stroke", mark.Outline);
    if (place == SvgPlace::Page) {
      AppendTitleAndClose(out, mark);
    } else {
      out += "/>";
    }
  }
  out += "</g>";
}

// The numbers written on the marks, over all of them as in the picture.
// Labels never cover each other, so their order is free: one group for each
// size and colour, in the order they first come.
void AppendLabels(std::string& out, const std::vector<SkyPlotMark>& marks) {
  std::vector<bool> written(marks.size(), false);
  for (std::size_t first = 0; first < marks.size(); ++first) {
    if (!marks[first].Labelled || written[first]) continue;
    const double size = marks[first].LabelSize;
    const Rgb color = TextColorOn(marks[first].Fill);
    out += "<g";
    AppendAttribute(out, "font-size", size);
    AppendColorAttribute(out, "fill", color);
    out += '>';
    for (std::size_t i = first; i < marks.size(); ++i) {
      const SkyPlotMark& mark = marks[i];
      if (!mark.Labelled || written[i] || mark.LabelSize != size ||
          !SameColor(TextColorOn(mark.Fill), color)) {
        continue;
      }
      written[i] = true;
      out += "<text";
      AppendAttribute(out, "x", mark.LabelCentre.X);
      AppendAttribute(out, "y", mark.LabelCentre.Y);
      out += '>';
      AppendWholeNumber(out, mark.Prn);
      out += "</text>";
    }
    out += "</g>";
  }
}

void AppendNoData(std::string& out) {
  out += "<rect";
  AppendAttribute(out, "x", kNoDataBox.X);
  AppendAttribute(out, "y", kNoDataBox.Y);
  AppendAttribute(out, "width", kNoDataBox.Width);
  AppendAttribute(out, "height", kNoDataBox.Height);
  AppendColorAttribute(out, "fill", kHollowFill);
  out += "/><text";
  AppendAttribute(out, "x", kPlotCentre);
  AppendAttribute(out, "y", kPlotCentre);
  AppendAttribute(out, "font-size", kNoDataTextSize);
  AppendColorAttribute(out, "fill", kInk);
  out += '>';
  out += kNoSatelliteData;
  out += "</text>";
}

}  // namespace

void AppendSkyPlotSvg(std::string& out, const std::vector<SkySatellite>& satellites,
                      SvgPlace place) {
  out += CachedPlotHead(place);
  const std::vector<SkyPlotMark> marks = LayOutSkyPlot(satellites);
  if (marks.empty()) AppendNoData(out);
  // The layout puts the unused marks first: at most two groups.
  for (auto start = marks.begin(); start != marks.end();) {
    const auto end = std::find_if(
        start, marks.end(), [&](const SkyPlotMark& mark) { return mark.Used != start->Used; });
    AppendMarkGroup(
        out, std::span<const SkyPlotMark>(&*start, static_cast<std::size_t>(end - start)), place);
    start = end;
  }
  AppendLabels(out, marks);
  out += "</svg>";
}

}  // namespace lorvane::skyplot
