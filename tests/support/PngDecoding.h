// The pixels of a PNG picture, for tests of the pictures that the converters
// and the site draw: 8-bit RGB or RGBA, not interlaced.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lorvane::support {

struct RgbPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xRRGGBB, row by row (alpha dropped)

  std::uint32_t At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
};

// Nothing for a file of another kind, or one whose data is cut or wrong.
std::optional<RgbPicture> DecodeRgbPng(std::string_view png);

}  // namespace lorvane::support
