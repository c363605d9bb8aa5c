#include "support/PngPixels.h"

#include <zlib.h>

#include <cstdlib>
#include <string>

namespace lorvane::support {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

// The predictor of the Paeth filter: of left, up and upper left, the one
// nearest to left + up - upper left.
int Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes each row's filter in place; false for an unknown filter.
bool Unfilter(std::vector<std::uint8_t>& rows, std::size_t rowBytes, std::size_t pixelBytes,
              std::size_t height) {
  const std::size_t stride = rowBytes + 1;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = rows.data() + y * stride + 1;
    const std::uint8_t* above = y > 0 ? rows.data() + (y - 1) * stride + 1 : nullptr;
    const std::uint8_t filter = row[-1];
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
      const int up = above != nullptr ? above[i] : 0;
      const int upLeft = above != nullptr && i >= pixelBytes ? above[i - pixelBytes] : 0;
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
          return false;
      }
      row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
  }
  return true;
}

}  // namespace

PixelColor PngPixels::At(int x, int y) const {
  return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                static_cast<std::size_t>(x)];
}

std::optional<PngPixels> ReadPngPixels(std::string_view png) {
  if (png.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  std::size_t at = kSignature.size();
  PngPixels picture;
  std::size_t pixelBytes = 0;
  std::string compressed;
  bool ended = false;
  while (!ended) {
    if (png.size() - at < 12) return std::nullopt;
    const std::uint32_t length = BigEndian(png, at);
    if (png.size() - at - 12 < length) return std::nullopt;
    const std::string_view type = png.substr(at + 4, 4);
    const std::string_view data = png.substr(at + 8, length);
    const auto* checked = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    if (crc32(0, checked, length + 4) != BigEndian(png, at + 8 + length)) return std::nullopt;
    if (type == "IHDR") {
      if (length != 13) return std::nullopt;
      picture.Width = static_cast<int>(BigEndian(data, 0));
      picture.Height = static_cast<int>(BigEndian(data, 4));
      const auto depth = static_cast<std::uint8_t>(data[8]);
      const auto colorType = static_cast<std::uint8_t>(data[9]);
      const auto interlace = static_cast<std::uint8_t>(data[12]);
      if (depth != 8 || interlace != 0 || (colorType != 2 && colorType != 6)) return std::nullopt;
      pixelBytes = colorType == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed += data;
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (pixelBytes == 0 || picture.Width <= 0 || picture.Height <= 0) return std::nullopt;
  const auto width = static_cast<std::size_t>(picture.Width);
  const auto height = static_cast<std::size_t>(picture.Height);
  const std::size_t rowBytes = width * pixelBytes;
  std::vector<std::uint8_t> rows((rowBytes + 1) * height);
  uLongf inflated = static_cast<uLongf>(rows.size());
  if (uncompress(rows.data(), &inflated, reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      inflated != rows.size() || !Unfilter(rows, rowBytes, pixelBytes, height)) {
    return std::nullopt;
  }
  picture.Pixels.reserve(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.data() + y * (rowBytes + 1) + 1;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* pixel = row + x * pixelBytes;
      picture.Pixels.push_back({pixel[0], pixel[1], pixel[2]});
    }
  }
  return picture;
}

}  // namespace lorvane::support
