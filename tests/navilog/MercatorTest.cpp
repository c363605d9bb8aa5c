#include "navilog/Mercator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "kml/NumberWriting.h"

namespace lorvane::navilog {
namespace {

using kml::FormatNumber;

struct LonLatCase {
  std::int32_t x;
  std::int32_t y;
  std::string_view longitude;
  std::string_view latitude;
};

// The texts the documents show. 8140733 and 9974 are where another order of
// the operations (x * 180 / (pi * R), the textbook 2 * atan(e^(y/R)) - pi/2)
// ends in a different fifteenth digit: 73.2113707491561 and
// 0.0896983003342533.
constexpr LonLatCase kLonLatCases[] = {
    {0, 0, "0", "0"},
    {935000, 6190000, "8.40865701534013", "48.5386190185513"},
    {-935000, -6190000, "-8.40865701534013", "-48.5386190185513"},
    {8140733, 9974, "73.211370749156", "0.08969830033426"},
    {1, 1, "8.99321605918731E-6", "8.99321607183978E-6"},
    // No wrapping: a longitude beyond 180 degrees stays as it is.
    {2147483647, -2147483648, "19312.7844210425", "-90"},
    {-2147483648, 2147483647, "-19312.7844300357", "90"},
};

TEST(MercatorToLonLat, GivesTheDegreesOfASphereOf6371000Metres) {
  for (const LonLatCase& c : kLonLatCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const auto [longitude, latitude] = MercatorToLonLat(c.x, c.y);
    EXPECT_EQ(kml::FormatNumber(longitude), c.longitude);
    EXPECT_EQ(kml::FormatNumber(latitude), c.latitude);
  }
}

TEST(MercatorToLonLat, PlacesTheSampleNearItsKnownPoint) {
  const auto [longitude, latitude] = MercatorToLonLat(935000, 6190000);
  EXPECT_NEAR(longitude, 8.408657, 5e-7);
  EXPECT_NEAR(latitude, 48.538619, 5e-7);
}

struct PositionCase {
  std::string_view text;
  std::optional<std::pair<std::int32_t, std::int32_t>> position;
};

constexpr PositionCase kPositionCases[] = {
    {"0,0", std::pair{0, 0}},
    {"935000,6190000", std::pair{935000, 6190000}},
    {"-935000,-6190000", std::pair{-935000, -6190000}},
    {"+5,$10", std::pair{5, 16}},
    {"  5,  6", std::pair{5, 6}},
    {"2147483647,-2147483648", std::pair{2147483647, -2147483648}},
    {"935000.5,6190000", std::nullopt},
    {"935000,6190000.5", std::nullopt},
    {"", std::nullopt},
    {",", std::nullopt},
    {"935000", std::nullopt},  // no comma: x is empty
    {",6190000", std::nullopt},
    {"935000,", std::nullopt},
    {"935000 ,6190000", std::nullopt},
    {"1,2,3", std::nullopt},  // y is everything after the first comma
    {"2147483648,0", std::nullopt},
    {"0,-2147483649", std::nullopt},
    {"x,y", std::nullopt},
};

TEST(ParseMercatorPosition, ReadsTwoWholeNumbersAroundTheFirstComma) {
  for (const PositionCase& c : kPositionCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMercatorPosition(c.text), c.position);
  }
}

}  // namespace
}  // namespace lorvane::navilog
