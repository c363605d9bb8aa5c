#include "web/PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace lorvane::web {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// A chunk's length, type and data are in `out` from `start` on; appends its
// CRC, which covers the type and the data.
void EndChunk(std::string& out, std::size_t start) {
  const auto* typeAndData = reinterpret_cast<const Bytef*>(out.data() + start + 4);
  const auto length = static_cast<uInt>(out.size() - start - 4);
  AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typeAndData, length)));
}

}  // namespace

struct PngWriter::Compressor {
  z_stream stream{};
  bool ready = false;

  Compressor() {
    // The fastest level: the pictures are mostly one colour, and a stronger
    // level costs twice the time for a few percent of size.
    ready = deflateInit(&stream, Z_BEST_SPEED) == Z_OK;
  }
  ~Compressor() {
    if (ready) deflateEnd(&stream);
  }
};

PngWriter::PngWriter() : compressor_(std::make_unique<Compressor>()) {}

PngWriter::~PngWriter() = default;

std::string PngWriter::Write(const unsigned char* pixels, int width, int height, int stride) {
  if (!compressor_->ready || width <= 0 || height <= 0) return {};
  const auto columns = static_cast<std::size_t>(width);
  const std::size_t rowBytes = 1 + 3 * columns;
  rows_.resize(rowBytes * static_cast<std::size_t>(height));
  unsigned char* row = rows_.data();
  for (int y = 0; y < height; ++y, row += rowBytes) {
    std::uint32_t pixel = 0;
    const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    row[0] = 0;  // no filter: the compressor finds the runs of white by itself
    for (std::size_t x = 0; x < columns; ++x) {
      std::memcpy(&pixel, source + 4 * x, 4);
      row[1 + 3 * x] = static_cast<unsigned char>(pixel >> 16);
      row[2 + 3 * x] = static_cast<unsigned char>(pixel >> 8);
      row[3 + 3 * x] = static_cast<unsigned char>(pixel);
    }
  }

  z_stream& stream = compressor_->stream;
  if (deflateReset(&stream) != Z_OK) return {};
  compressed_.resize(deflateBound(&stream, static_cast<uLong>(rows_.size())));
  stream.next_in = rows_.data();
  stream.avail_in = static_cast<uInt>(rows_.size());
  stream.next_out = compressed_.data();
  stream.avail_out = static_cast<uInt>(compressed_.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return {};
  const std::string_view data(reinterpret_cast<const char*>(compressed_.data()), stream.total_out);

  // The file is built at its final size: a cache keeps it as it is.
  std::string png;
  png.reserve(kSignature.size() + 25 + 12 + data.size() + 12);
  png += kSignature;
  std::size_t chunk = png.size();
  AppendBigEndian(png, 13);
  png += "IHDR";
  AppendBigEndian(png, static_cast<std::uint32_t>(width));
  AppendBigEndian(png, static_cast<std::uint32_t>(height));
  png +=
      std::string_view("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
  EndChunk(png, chunk);

  chunk = png.size();
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  png += "IDAT";
  png += data;
  EndChunk(png, chunk);

  chunk = png.size();
  AppendBigEndian(png, 0);
  png += "IEND";
  EndChunk(png, chunk);
  return png;
}

}  // namespace lorvane::web
