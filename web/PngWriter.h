// PNG files written from the pixels of a drawing surface. Written here
// rather than by the drawing library, whose PNG writer spends most of a
// picture's time: it sets up a compressor for every picture and tries every
// row filter at the strongest usual compression. This one keeps its
// compressor from picture to picture and compresses fast; the pixels are the
// same, the files a little smaller.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace lorvane::web {

class PngWriter {
 public:
  PngWriter();
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // The PNG file (8-bit RGB, no alpha, not interlaced) of `height` rows of
  // `width` pixels, each row `stride` bytes after the one before, each pixel
  // a 32-bit word 0x..RRGGBB in the machine's byte order (cairo's RGB24).
  // Empty when the compressor cannot work (no memory).
  std::string Write(const unsigned char* pixels, int width, int height, int stride);

 private:
  struct Compressor;
  std::unique_ptr<Compressor> compressor_;
  // Reused from picture to picture: the filtered rows and what they
  // compress to.
  std::vector<unsigned char> rows_;
  std::vector<unsigned char> compressed_;
};

}  // namespace lorvane::web
