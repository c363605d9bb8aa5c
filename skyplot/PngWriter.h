// PNG files written from the pixels of a drawing surface. Written here
// rather than by the drawing library, whose PNG writer spends most of a
// picture's time: it sets up a compressor for every picture, tries every
// row filter and compresses as hard as usual. This one compresses with
// PictureDeflate into buffers that it keeps from picture to picture; the
// pixels are the same, the files about as large.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skyplot/PictureDeflate.h"

namespace lorvane::skyplot {

class PngWriter {
 public:
  // The PNG file (8-bit RGB, no alpha, not interlaced) of `height` rows of
  // `width` pixels, each row `stride` bytes after the one before, each pixel
  // a 32-bit word 0x..RRGGBB in the machine's byte order (cairo's RGB24).
  std::string Write(const unsigned char* pixels, int width, int height, int stride);

 private:
  PictureDeflate deflate_;
  // Reused from picture to picture: the rows as PNG stores them, and what
  // they compress to.
  std::vector<std::uint8_t> rows_;
  std::string compressed_;
};

}  // namespace lorvane::skyplot
