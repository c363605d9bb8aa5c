// The standard web-map tiling: at zoom z the spherical Mercator square from
// -180 to 180 degrees of longitude and about -85.05 to 85.05 degrees of
// latitude is cut into 2^z by 2^z tiles, numbered from the north-west corner.
#pragma once

#include <cstddef>
#include <vector>

#include "web/MapLayerQuery.h"

namespace lorvane::web {

// The square ends short of the poles; latitudes beyond are clamped to this.
inline constexpr double kTileLatitudeLimit = 85.0511;

// The deepest zoom the map layer asks a tile server for.
inline constexpr int kMaxTileZoom = 18;

struct TileNumber {
  int Zoom = 0;
  int X = 0;
  int Y = 0;
};

// The column of the tile that holds `longitude` (clamped to -180..180; 180
// itself falls into the last column).
int TileColumn(double longitude, int zoom) noexcept;

// The row of the tile that holds `latitude` (clamped to the square).
int TileRow(double latitude, int zoom) noexcept;

// The west edge of column `column` (the east edge of the one before), and
// the north edge of row `row` (the south edge of the one above), in degrees.
double ColumnEdgeLongitude(int column, int zoom) noexcept;
double RowEdgeLatitude(int row, int zoom) noexcept;

// The edges of a tile in degrees.
GeoBox TileEdges(const TileNumber& tile) noexcept;

// The tiles that cover `box` at the deepest zoom (at most kMaxTileZoom) at
// which there are no more than `maxTiles` of them; a box across the
// antimeridian takes the columns on both sides. Rows from north to south,
// columns from west to east.
std::vector<TileNumber> CoverBox(const GeoBox& box, std::size_t maxTiles);

}  // namespace lorvane::web
