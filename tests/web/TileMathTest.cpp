// The web-map tiling against known places, and the choice of tiles for a
// view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "web/MapLayerDocument.h"
#include "web/TileMath.h"

namespace lorvane::web {
namespace {

// One expected tile: the place label only names the entry in failure traces, and x and y are the
// column and row expected for that longitude, latitude and zoom.
struct KnownTile {
  const char* place;
  double longitude;
  double latitude;
  int zoom;
  int x;
  int y;
};

// Worked out with the published formula of the tiling in another language.
constexpr KnownTile kKnownTiles[] = {
    {"Munich", 11.5755, 48.1374, 0, 0, 0},
    {"Munich", 11.5755, 48.1374, 1, 1, 0},
    {"Munich", 11.5755, 48.1374, 5, 17, 11},
    {"Munich", 11.5755, 48.1374, 10, 544, 355},
    {"Munich", 11.5755, 48.1374, 13, 4359, 2842},
    {"Munich", 11.5755, 48.1374, 16, 34875, 22743},
    {"Munich", 11.5755, 48.1374, 18, 139501, 90975},
    {"Sydney", 151.2153, -33.8568, 1, 1, 1},
    {"Sydney", 151.2153, -33.8568, 5, 29, 19},
    {"Sydney", 151.2153, -33.8568, 10, 942, 614},
    {"Sydney", 151.2153, -33.8568, 18, 241183, 157300},
    {"Rio", -43.2105, -22.9519, 1, 0, 1},
    {"Rio", -43.2105, -22.9519, 13, 3112, 4632},
    {"Rio", -43.2105, -22.9519, 16, 24901, 37062},
    {"Greenwich", -0.0015, 51.4779, 10, 511, 340},
    {"Greenwich", -0.0015, 51.4779, 18, 131070, 87204},
    {"Anchorage", -149.9003, 61.2181, 5, 2, 9},
    {"Anchorage", -149.9003, 61.2181, 16, 5479, 18579},
    // The corners of the square, and beyond it.
    {"north-west corner", -180, 85.0511, 18, 0, 0},
    {"south-east corner", 180, -85.0511, 18, 262143, 262143},
    {"north pole", 0, 90, 12, 2048, 0},
    {"south pole", 0, -90, 12, 2048, 4095},
    {"null island", 0, 0, 3, 4, 4},
};

// Column and row are checked apart, so longitude alone gives the column and latitude alone the
// row. The last rows of the table show clamping: longitude 180 at zoom 18 gives 262143, which is
// 2^18 - 1 and not 2^18, and latitudes of ±90 at zoom 12 give row 0 and row 4095, which is 2^12 -
// 1.
TEST(TileNumbers, MatchKnownPlacesAtEveryZoom) {
  for (const auto& known : kKnownTiles) {
    SCOPED_TRACE(std::string(known.place) + " at zoom " + std::to_string(known.zoom));
    EXPECT_EQ(TileColumn(known.longitude, known.zoom), known.x);
    EXPECT_EQ(TileRow(known.latitude, known.zoom), known.y);
  }
}

// For each zoom, the first tile, the last tile and an inner one must round-trip: the midpoint of
// their edges maps back to the same column and row. At zoom 0, last is 0, so all three pairs are
// (0, 0). The min keeps the inner row in range: at zoom 1, last / 2 + 1 is already 1.
TEST(TileNumbers, EachTileHoldsItsOwnMiddleAtZoomsZeroToEighteen) {
  for (int zoom = 0; zoom <= kMaxTileZoom; ++zoom) {
    const int last = (1 << zoom) - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{last, last},
                               std::pair{last / 3, std::min(last / 2 + 1, last)}}) {
      SCOPED_TRACE(std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y));
      const GeoBox edges = TileEdges({zoom, x, y});
      EXPECT_LT(edges.West, edges.East);
      EXPECT_LT(edges.South, edges.North);
      // The latitude midpoint is not the tile's projected middle, but it lies strictly between the
      // edges, so it must still fall in row y.
      EXPECT_EQ(TileColumn((edges.West + edges.East) / 2, zoom), x);
      EXPECT_EQ(TileRow((edges.South + edges.North) / 2, zoom), y);
    }
  }
  // The single zoom-0 tile spans exactly -180 to 180 in longitude. Its north edge is the latitude
  // limit of the tiling, the same value that the corner rows of the table use.
  const GeoBox world = TileEdges({0, 0, 0});
  EXPECT_EQ(world.West, -180);
  EXPECT_EQ(world.East, 180);
  EXPECT_NEAR(world.North, 85.0511, 1e-4);
}

// The tiles as the ground overlays that the map layer makes of them.
std::vector<webtest::Overlay> AsOverlays(const std::vector<TileNumber>& tiles) {
  std::vector<webtest::Overlay> overlays;
  // Only the edges are set and both strings stay empty, so the cover check used on the served map
  // layer can be applied to CoverBox's tiles.
  for (const auto& tile : tiles) overlays.push_back({"", "", TileEdges(tile)});
  return overlays;
}

// Boxes are written west, south, east, north. The antimeridian cases have a west edge greater than
// the east edge. Every view, from a street to the whole world, must give one zoom, no repeated
// tile, at most the limit of 64, and a union that covers the box.
TEST(CoverBox, TakesTheDeepestZoomThatFitsAndCoversTheView) {
  struct Case {
    const char* view;
    GeoBox box;
  };
  const Case cases[] = {
      {"a street", {11.5740, 48.1365, 11.5770, 48.1380}},
      {"a city", {11.36, 48.06, 11.72, 48.25}},
      {"a country", {5.87, 47.27, 15.04, 55.06}},
      {"the world", {-180, -90, 180, 90}},
      {"across the antimeridian", {170, -20, -170, 10}},
      {"a sliver across the antimeridian", {179.999, 0, -179.999, 0.001}},
      {"polar", {-30, 80, 30, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const auto tiles = CoverBox(c.box, 64);
    ASSERT_FALSE(tiles.empty());
    EXPECT_LE(tiles.size(), 64u);
    const int zoom = tiles.front().Zoom;
    for (const auto& tile : tiles) EXPECT_EQ(tile.Zoom, zoom);
    std::set<std::pair<int, int>> distinct;
    for (const auto& tile : tiles) distinct.insert({tile.X, tile.Y});
    EXPECT_EQ(distinct.size(), tiles.size()) << "a tile is listed twice";
    EXPECT_TRUE(webtest::OverlaysCover(AsOverlays(tiles), c.box));
  }
}

// The chosen zoom must be the deepest one: at zoom + 1 the column span times the row span of the
// same box must exceed 64. Rows count from north to south, so the row span is South's row minus
// North's row. A tiny box stops at kMaxTileZoom, and the whole world with a limit of 1 takes a
// single tile.
TEST(CoverBox, GoesDeeperOnlyUntilTheViewWouldHoldMoreThanItsLimit) {
  const GeoBox city{11.36, 48.06, 11.72, 48.25};
  const auto tiles = CoverBox(city, 64);
  const int zoom = tiles.front().Zoom;
  // One zoom deeper the same view needs more than 64 tiles.
  const int columns = TileColumn(city.East, zoom + 1) - TileColumn(city.West, zoom + 1) + 1;
  const int rows = TileRow(city.South, zoom + 1) - TileRow(city.North, zoom + 1) + 1;
  EXPECT_GT(columns * rows, 64);
  EXPECT_EQ(CoverBox({11.5755, 48.1374, 11.5756, 48.1375}, 64).front().Zoom, kMaxTileZoom);
  EXPECT_EQ(CoverBox({-180, -90, 180, 90}, 1).size(), 1u);
}

// A box wrapping the antimeridian must take the first and the last column. For any zoom of 1 or
// more, last / 2 is 2^(zoom-1) - 1, the column whose east edge is longitude 0, and it must be left
// out.
TEST(CoverBox, TakesTheColumnsOnBothSidesOfTheAntimeridian) {
  const auto tiles = CoverBox({170, -20, -170, 10}, 64);
  std::set<int> columns;
  for (const auto& tile : tiles) columns.insert(tile.X);
  const int last = (1 << tiles.front().Zoom) - 1;
  EXPECT_TRUE(columns.count(0));
  EXPECT_TRUE(columns.count(last));
  // Nothing from the far side of the earth.
  EXPECT_FALSE(columns.count(last / 2));
}

}  // namespace
}  // namespace lorvane::web
