// A PNG answer decoded with cairo, so that a test can look at its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::webtest {

struct Pixel {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

struct DecodedPng {
  bool Decoded = false;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // cairo's ARGB words, row by row

  Pixel At(int x, int y) const;
};

DecodedPng DecodePng(std::string_view png);

}  // namespace lorvane::webtest
