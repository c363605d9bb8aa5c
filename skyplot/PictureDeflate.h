// A zlib stream (RFC 1950 around RFC 1951's deflate) of a picture's rows,
// made fast by looking for only the two repeats that drawn pictures are
// made of: a pixel like the one before it (a run of one colour) and a row
// like the one above it. A general compressor looks for repeats anywhere
// and spends most of a sky plot's time on that; this one finds nearly all
// that it would, in a small part of the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lorvane::skyplot {

class PictureDeflate {
 public:
  // Appends to `out` the zlib stream of `rows`: rows of `rowBytes` bytes
  // each (a PNG row with its filter byte) of pixels of `pixelBytes` bytes.
  // One block with Huffman codes made for these bytes; any inflater reads
  // it.
  void Compress(std::span<const std::uint8_t> rows, std::size_t rowBytes, std::size_t pixelBytes,
                std::string& out);

 private:
  // A literal byte (below 256), or a repeat: a high bit, its length, and
  // whether it repeats the row above or the pixel before.
  std::vector<std::uint32_t> tokens_;
};

}  // namespace lorvane::skyplot
