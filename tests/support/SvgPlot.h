// A sky plot's SVG as a reader of it finds it: parsed as XML (libxml2), each
// mark with the colours it inherits from the groups around it, each label
// with its text, for tests that hold the plot to the layout it was drawn
// from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::support {

struct SvgMark {
  // The centre: a circle's, or the mean of a polygon's corners.
  double X = 0;
  double Y = 0;
  std::size_t Corners = 0;  // 0 for a circle
  double Radius = 0;        // a circle's
  std::string Fill;         // "#rrggbb", as inherited
  std::string Stroke;
  double StrokeWidth = 1;
  std::string Title;  // the mark's <title>, where it has one
};

struct SvgLabel {
  double X = 0;
  double Y = 0;
  std::string Text;
  double FontSize = 0;
  std::string Fill;
};

struct SvgPlot {
  // Empty when the text is well-formed XML whose root is <svg>; else why
  // not. Always set in builds without libxml2 (the Windows cross build).
  std::string Problem;
  std::string Width;  // the outer element's attributes, empty where missing
  std::string Height;
  std::string ViewBox;
  std::string Class;
  // The shapes drawn with a fill (the rings and the cross have none), in
  // drawing order.
  std::vector<SvgMark> Marks;
  // The texts that are whole numbers, the marks' labels, in drawing order.
  std::vector<SvgLabel> Labels;
  // Every text, in drawing order: the compass letters, the rings' degrees,
  // the labels, "no satellite data".
  std::vector<std::string> Texts;
};

SvgPlot ReadSvgPlot(std::string_view svg);

}  // namespace lorvane::support
