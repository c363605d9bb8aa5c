#include "web/TileMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorvane::web {
namespace {

// Inclusive ranges of columns; two for a box across the antimeridian unless
// they meet.
struct ColumnRange {
  int First = 0;
  int Last = 0;
};

std::vector<ColumnRange> Columns(const GeoBox& box, int zoom) {
  const int west = TileColumn(box.West, zoom);
  const int east = TileColumn(box.East, zoom);
  if (box.West < box.East) return {{west, east}};
  const int last = (1 << zoom) - 1;
  if (east >= west - 1) return {{0, last}};
  return {{west, last}, {0, east}};
}

std::size_t TileCount(const std::vector<ColumnRange>& columns, int rows) {
  std::size_t count = 0;
  for (const auto& range : columns) {
    count +=
        static_cast<std::size_t>(range.Last - range.First + 1) * static_cast<std::size_t>(rows);
  }
  return count;
}

}  // namespace

int TileColumn(double longitude, int zoom) noexcept {
  const double n = std::ldexp(1.0, zoom);
  const double clamped = std::clamp(longitude, -180.0, 180.0);
  const auto column = static_cast<int>(std::floor((clamped + 180) / 360 * n));
  return std::min(column, (1 << zoom) - 1);
}

int TileRow(double latitude, int zoom) noexcept {
  const double n = std::ldexp(1.0, zoom);
  const double radians =
      std::clamp(latitude, -kTileLatitudeLimit, kTileLatitudeLimit) * std::numbers::pi / 180;
  const double mercator = std::asinh(std::tan(radians));
  const auto row = static_cast<int>(std::floor((1 - mercator / std::numbers::pi) / 2 * n));
  return std::clamp(row, 0, (1 << zoom) - 1);
}

double ColumnEdgeLongitude(int column, int zoom) noexcept {
  return column / std::ldexp(1.0, zoom) * 360 - 180;
}

double RowEdgeLatitude(int row, int zoom) noexcept {
  const double n = std::ldexp(1.0, zoom);
  return std::atan(std::sinh(std::numbers::pi * (1 - 2 * row / n))) * 180 / std::numbers::pi;
}

GeoBox TileEdges(const TileNumber& tile) noexcept {
  return GeoBox{ColumnEdgeLongitude(tile.X, tile.Zoom), RowEdgeLatitude(tile.Y + 1, tile.Zoom),
                ColumnEdgeLongitude(tile.X + 1, tile.Zoom), RowEdgeLatitude(tile.Y, tile.Zoom)};
}

std::vector<TileNumber> CoverBox(const GeoBox& box, std::size_t maxTiles) {
  int zoom = 0;
  for (int deeper = 1; deeper <= kMaxTileZoom; ++deeper) {
    const int rows = TileRow(box.South, deeper) - TileRow(box.North, deeper) + 1;
    if (TileCount(Columns(box, deeper), rows) > maxTiles) break;
    zoom = deeper;
  }
  std::vector<TileNumber> tiles;
  const int northRow = TileRow(box.North, zoom);
  const int southRow = TileRow(box.South, zoom);
  const auto columns = Columns(box, zoom);
  for (int y = northRow; y <= southRow; ++y) {
    for (const auto& range : columns) {
      for (int x = range.First; x <= range.Last; ++x) tiles.push_back({zoom, x, y});
    }
  }
  return tiles;
}

}  // namespace lorvane::web
