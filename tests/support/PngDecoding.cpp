#include "support/PngDecoding.h"

#include <zlib.h>

#include <cstdlib>
#include <string>

namespace lorvane::support {
namespace {

std::uint32_t ReadBig32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

int Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

}  // namespace

std::optional<RgbPicture> DecodeRgbPng(std::string_view png) {
  if (png.size() < 8 || png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return {};
  RgbPicture picture;
  int channels = 0;
  std::string compressed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = ReadBig32(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    if (at + 12 + length > png.size()) return {};
    const std::string_view data = png.substr(at + 8, length);
    if (type == "IHDR") {
      picture.Width = static_cast<int>(ReadBig32(data, 0));
      picture.Height = static_cast<int>(ReadBig32(data, 4));
      const int depth = static_cast<unsigned char>(data[8]);
      const int colorType = static_cast<unsigned char>(data[9]);
      const int interlace = static_cast<unsigned char>(data[12]);
      if (depth != 8 || interlace != 0 || (colorType != 2 && colorType != 6)) return {};
      channels = colorType == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed += data;
    }
    at += 12 + length;
  }
  if (channels == 0 || picture.Width <= 0 || picture.Height <= 0) return {};
  const std::size_t stride = static_cast<std::size_t>(picture.Width) * channels;
  std::string raw((stride + 1) * static_cast<std::size_t>(picture.Height), '\0');
  uLongf rawLength = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength,
                 reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      rawLength != raw.size()) {
    return {};
  }
  std::vector<unsigned char> previous(stride, 0);
  std::vector<unsigned char> row(stride);
  for (int y = 0; y < picture.Height; ++y) {
    const char* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const int filter = static_cast<unsigned char>(line[0]);
    for (std::size_t x = 0; x < stride; ++x) {
      const int left = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      const int up = previous[x];
      const int upLeft = x >= static_cast<std::size_t>(channels) ? previous[x - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = Paeth(left, up, upLeft);
          break;
        default:
          return {};
      }
      row[x] = static_cast<unsigned char>(static_cast<unsigned char>(line[1 + x]) + predicted);
    }
    for (int x = 0; x < picture.Width; ++x) {
      const unsigned char* pixel = row.data() + static_cast<std::size_t>(x) * channels;
      picture.Pixels.push_back(static_cast<std::uint32_t>(pixel[0]) << 16 |
                               static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[2]);
    }
    previous = row;
  }
  return picture;
}

}  // namespace lorvane::support
