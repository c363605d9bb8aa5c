// A small PNG reader for the tests: the pictures' pixels, whichever canvas
// drew them, without a drawing library (the Windows build has none to
// decode with).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lorvane::support {

struct PixelColor {
  int Red = 0;
  int Green = 0;
  int Blue = 0;

  bool operator==(const PixelColor&) const = default;
};

struct PngPixels {
  int Width = 0;
  int Height = 0;
  std::vector<PixelColor> Pixels;  // row by row

  PixelColor At(int x, int y) const;
};

// The pixels of an 8-bit RGB or RGBA, non-interlaced PNG file (what the
// sky plot writes), alpha dropped; nothing for anything else or for a file
// that is cut short or damaged.
std::optional<PngPixels> ReadPngPixels(std::string_view png);

}  // namespace lorvane::support
