// The picture compressor: whatever the bytes, zlib's own inflater gives
// them back, and a drawn picture's runs and repeated rows shrink it.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "skyplot/PictureDeflate.h"

namespace lorvane::skyplot {
namespace {

std::vector<std::uint8_t> Inflated(const std::string& stream, std::size_t size) {
  std::vector<std::uint8_t> bytes(size + 1);
  uLongf length = static_cast<uLongf>(bytes.size());
  const int status =
      uncompress(bytes.data(), &length, reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size()));
  if (status != Z_OK) return {};
  bytes.resize(length);
  return bytes;
}

struct Rows {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::size_t rowBytes;
  bool drawn = false;  // runs and repeated rows, as a drawing has them
};

std::vector<Rows> Cases() {
  std::mt19937 random(23);
  std::vector<Rows> cases;
  cases.push_back({"one byte", {7}, 1});
  cases.push_back({"one pixel row", {0, 255, 255, 255}, 4});
  std::vector<std::uint8_t> noise(3 * 601);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  cases.push_back({"noise, nothing repeats", noise, 601});
  cases.push_back({"one colour, runs far past the longest repeat",
                   std::vector<std::uint8_t>(120200, 255), 601, true});
  // Rows like a drawing's: white with a few random spots, often a row like
  // the one above.
  std::vector<std::uint8_t> drawing;
  std::vector<std::uint8_t> row(601, 255);
  for (int y = 0; y < 200; ++y) {
    row[0] = 0;
    if (random() % 3 == 0) {
      for (int spot = 0; spot < 5; ++spot)
        row[1 + random() % 600] = static_cast<std::uint8_t>(random());
    }
    drawing.insert(drawing.end(), row.begin(), row.end());
  }
  cases.push_back({"a drawing", drawing, 601, true});
  // Only a few distinct bytes: the codes grow long on the rare ones.
  std::vector<std::uint8_t> skewed(50000);
  for (std::size_t i = 0; i < skewed.size(); ++i)
    skewed[i] = static_cast<std::uint8_t>(i % 97 == 0 ? i % 251 : i % 2);
  cases.push_back({"a few skewed bytes", skewed, 50000});
  cases.push_back({"rows too far apart to reach", std::vector<std::uint8_t>(3 * 40000, 9), 40000});
  return cases;
}

TEST(PictureDeflate, ZlibInflatesWhatItCompressed) {
  PictureDeflate deflate;
  for (const auto& rows : Cases()) {
    SCOPED_TRACE(rows.what);
    std::string stream = "kept";
    deflate.Compress(rows.bytes, rows.rowBytes, 3, stream);
    ASSERT_EQ(stream.substr(0, 4), "kept") << "appends to what is there";
    EXPECT_EQ(Inflated(stream.substr(4), rows.bytes.size()), rows.bytes);
  }
}

TEST(PictureDeflate, ShrinksRunsAndRepeatedRows) {
  PictureDeflate deflate;
  for (const auto& rows : Cases()) {
    if (!rows.drawn) continue;
    SCOPED_TRACE(rows.what);
    std::string stream;
    deflate.Compress(rows.bytes, rows.rowBytes, 3, stream);
    EXPECT_LT(stream.size() * 10, rows.bytes.size());
  }
}

}  // namespace
}  // namespace lorvane::skyplot
