#include "web/MapLayer.h"

#include <map>

#include "web/MapLayerQuery.h"
#include "web/MarkupText.h"
#include "web/NumberText.h"
#include "web/TileMath.h"

namespace lorvane::web {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>OpenStreetMap</name>";

// OpenStreetMap's tiles may be shown only with this credit.
constexpr std::string_view kAttribution = "Map data &#169; OpenStreetMap contributors";

void AppendTilePath(std::string& out, const TileNumber& tile) {
  AppendWholeNumber(out, tile.Zoom);
  out += '/';
  AppendWholeNumber(out, tile.X);
  out += '/';
  AppendWholeNumber(out, tile.Y);
}

// The texts of the tiles' edges. Neighbouring tiles share their edges, so a
// view of 64 tiles has at most 65 columns and rows of edges between them,
// and each is worked out and written once.
class EdgeTexts {
 public:
  const std::string& Longitude(int column, int zoom) {
    return Text(longitudes_, column, [zoom](int c) { return ColumnEdgeLongitude(c, zoom); });
  }
  const std::string& Latitude(int row, int zoom) {
    return Text(latitudes_, row, [zoom](int r) { return RowEdgeLatitude(r, zoom); });
  }

 private:
  template <typename Degrees>
  static const std::string& Text(std::map<int, std::string>& known, int index, Degrees degrees) {
    auto [entry, added] = known.try_emplace(index);
    if (added) AppendShortestDecimal(entry->second, degrees(index));
    return entry->second;
  }

  std::map<int, std::string> longitudes_;
  std::map<int, std::string> latitudes_;
};

void AppendEdge(std::string& out, std::string_view name, const std::string& degrees) {
  out += '<';
  out += name;
  out += '>';
  out += degrees;
  out += "</";
  out += name;
  out += '>';
}

// `iconStart` is the start of each tile's picture address, up to its path:
// the host is escaped once for all tiles.
void AppendOverlay(std::string& out, const TileNumber& tile, std::string_view iconStart,
                   std::string_view color, EdgeTexts& edges) {
  out += "<GroundOverlay><name>";
  AppendTilePath(out, tile);
  out += "</name><color>";
  out += color;
  out += "</color>";
  out += iconStart;
  AppendTilePath(out, tile);
  out += ".png</href></Icon><LatLonBox>";
  AppendEdge(out, "north", edges.Latitude(tile.Y, tile.Zoom));
  AppendEdge(out, "south", edges.Latitude(tile.Y + 1, tile.Zoom));
  AppendEdge(out, "east", edges.Longitude(tile.X + 1, tile.Zoom));
  AppendEdge(out, "west", edges.Longitude(tile.X, tile.Zoom));
  out += "</LatLonBox></GroundOverlay>";
}

}  // namespace

Answer MapLayerDocument(const Query& query, const std::vector<std::string>& tileHosts,
                        std::string_view copyrightUrl) {
  const auto asked = query.Find("BaseSide");
  if (asked && !IsAllowedTileHost(*asked, tileHosts)) {
    return PlainAnswer(400, "The tile host is not one that this site sends viewers to.");
  }
  const std::string_view host =
      asked ? *asked
            : (tileHosts.empty() ? std::string_view{} : std::string_view(tileHosts.front()));
  if (host.empty()) return PlainAnswer(400, "This site has no tile host.");
  const std::string color = ReadKmlColor(query.Find("Color"));

  std::string kml;
  kml.reserve(1024 + 256 * kMaxMapTiles);  // one allocation for the largest view
  kml += kHead;
  kml += "<description><![CDATA[<a href=\"";
  AppendMarkupEscaped(kml, copyrightUrl);
  kml += "\">";
  kml += kAttribution;
  kml += "</a>]]></description>";
  if (const auto box = ReadBoundingBox(query.ValueOr("BBOX"))) {
    std::string iconStart = "<Icon><href>https://";
    AppendMarkupEscaped(iconStart, host);
    iconStart += '/';
    EdgeTexts edges;
    for (const auto& tile : CoverBox(*box, kMaxMapTiles))
      AppendOverlay(kml, tile, iconStart, color, edges);
  }
  kml += "</Document></kml>";
  return KeptAnswer(kKmlType, std::move(kml), kKeepLong);
}

}  // namespace lorvane::web
