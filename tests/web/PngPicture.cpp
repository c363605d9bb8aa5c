#include "web/PngPicture.h"

#include <cairo.h>

#include <cstring>

namespace lorvane::webtest {
namespace {

struct PngSource {
  std::string_view Bytes;
  std::size_t Read = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  if (source->Bytes.size() - source->Read < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source->Bytes.data() + source->Read, length);
  source->Read += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Pixel DecodedPng::At(int x, int y) const {
  const std::uint32_t word = Pixels[static_cast<std::size_t>(y * Width + x)];
  return {static_cast<int>((word >> 16) & 255), static_cast<int>((word >> 8) & 255),
          static_cast<int>(word & 255)};
}

DecodedPng DecodePng(std::string_view png) {
  DecodedPng decoded;
  PngSource source{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &source);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    decoded.Decoded = true;
    decoded.Width = cairo_image_surface_get_width(surface);
    decoded.Height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < decoded.Height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      decoded.Pixels.insert(decoded.Pixels.end(), row, row + decoded.Width);
    }
  }
  cairo_surface_destroy(surface);
  return decoded;
}

}  // namespace lorvane::webtest
