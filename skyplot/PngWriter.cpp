#include "skyplot/PngWriter.h"

#include <zlib.h>

#include <cstring>
#include <string_view>

namespace lorvane::skyplot {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// Appends the chunk of `type` and `data`: its length, type, data and the
// CRC of type and data.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out += type;
  out += data;
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeStart);
  AppendBigEndian(out, static_cast<std::uint32_t>(
                           crc32(0, checked, static_cast<uInt>(out.size() - typeStart))));
}

}  // namespace

std::string PngWriter::Write(const unsigned char* pixels, int width, int height, int stride) {
  if (width <= 0 || height <= 0) return {};
  const auto columns = static_cast<std::size_t>(width);
  const std::size_t rowBytes = 1 + 3 * columns;
  rows_.resize(rowBytes * static_cast<std::size_t>(height));
  std::uint8_t* row = rows_.data();
  for (int y = 0; y < height; ++y, row += rowBytes) {
    const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    row[0] = 0;  // no filter: the compressor finds the runs and repeated rows itself
    for (std::size_t x = 0; x < columns; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, source + 4 * x, 4);
      row[1 + 3 * x] = static_cast<std::uint8_t>(pixel >> 16);
      row[2 + 3 * x] = static_cast<std::uint8_t>(pixel >> 8);
      row[3 + 3 * x] = static_cast<std::uint8_t>(pixel);
    }
  }
  compressed_.clear();
  deflate_.Compress(rows_, rowBytes, 3, compressed_);

  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header +=
      std::string_view("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
  // The file is built at its final size: a cache keeps it as it is.
  std::string png;
  png.reserve(kSignature.size() + 3 * 12 + header.size() + compressed_.size());
  png += kSignature;
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", compressed_);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace lorvane::skyplot
