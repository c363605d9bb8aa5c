#include "web/MapLayer.h"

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

void AppendEdge(std::string& out, std::string_view name, double degrees) {
  out += '<';
  out += name;
  out += '>';
  AppendShortestDecimal(out, degrees);
  out += "</";
  out += name;
  out += '>';
}

void AppendOverlay(std::string& out, const TileNumber& tile, std::string_view host,
                   std::string_view color) {
  out += "<GroundOverlay><name>";
  AppendTilePath(out, tile);
  out += "</name><color>";
  out += color;
  out += "</color><Icon><href>https://";
  AppendMarkupEscaped(out, host);
  out += '/';
  AppendTilePath(out, tile);
  out += ".png</href></Icon><LatLonBox>";
  const GeoBox edges = TileEdges(tile);
  AppendEdge(out, "north", edges.North);
  AppendEdge(out, "south", edges.South);
  AppendEdge(out, "east", edges.East);
  AppendEdge(out, "west", edges.West);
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
      asked ? *asked : (tileHosts.empty() ? std::string_view{} : std::string_view(tileHosts.front()));
  if (host.empty()) return PlainAnswer(400, "This site has no tile host.");
  const std::string color = ReadKmlColor(query.Find("Color"));

  std::string kml(kHead);
  kml += "<description><![CDATA[<a href=\"";
  AppendMarkupEscaped(kml, copyrightUrl);
  kml += "\">";
  kml += kAttribution;
  kml += "</a>]]></description>";
  if (const auto box = ReadBoundingBox(query.ValueOr("BBOX"))) {
    for (const auto& tile : CoverBox(*box, kMaxMapTiles)) AppendOverlay(kml, tile, host, color);
  }
  kml += "</Document></kml>";
  return KeptAnswer(kKmlType, std::move(kml), kKeepLong);
}

}  // namespace lorvane::web
