#include "app/FormDesign.h"

#include <algorithm>
#include <cmath>

namespace lorvane::app {
namespace {

// One axis of PlaceControl: the start and length of a control between two
// edges, given whether it is tied to the near and to the far edge.
void PlaceSpan(int& start, int& length, bool nearTied, bool farTied, int designSpan, int span) {
  const int growth = span - designSpan;
  if (nearTied && farTied) {
    length += growth;
  } else if (farTied) {
    start += growth;
  } else if (!nearTied) {
    start += growth / 2;
  }
}

}  // namespace

int Scaled(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

double TextScale(int lineHeight) {
  // Text sizes come in steps such as 125 % and 150 %; a line a pixel taller
  // or shorter than designed is a different font, not a larger text size.
  const double quarters = std::round(4.0 * lineHeight / kDesignLineHeight);
  return std::max(1.0, quarters / 4.0);
}

Rect PlaceControl(const ControlPlace& control, double scale, int clientWidth, int clientHeight) {
  Rect place{Scaled(control.Design.Left, scale), Scaled(control.Design.Top, scale),
             Scaled(control.Design.Width, scale), Scaled(control.Design.Height, scale)};
  PlaceSpan(place.Left, place.Width, (control.Anchors & kAnchorLeft) != 0,
            (control.Anchors & kAnchorRight) != 0, Scaled(kDesignClientWidth, scale), clientWidth);
  PlaceSpan(place.Top, place.Height, (control.Anchors & kAnchorTop) != 0,
            (control.Anchors & kAnchorBottom) != 0, Scaled(kDesignClientHeight, scale),
            clientHeight);
  return place;
}

}  // namespace lorvane::app
