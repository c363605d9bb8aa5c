// The map-layer document as a viewer reads it.
#include <gtest/gtest.h>

#include <cstdio>

#include "web/MapLayer.h"
#include "web/MapLayerDocument.h"
#include "web/TileMath.h"

namespace lorvane::web {
namespace {

const std::vector<std::string> kHosts{"tile.openstreetmap.org", "tiles.example.net"};
constexpr std::string_view kCopyright = "https://www.openstreetmap.org/copyright";

Answer Layer(std::string_view query) {
  return MapLayerDocument(Query::Read(query), kHosts, kCopyright);
}

TEST(MapLayerDocument, OverlaysCoverTheAskedBoxWithTilesOfTheAskedHost) {
  struct Case {
    const char* query;
    GeoBox box;
    std::string host;
  };
  const Case cases[] = {
      {"Color=bbffffff&BaseSide=tile.openstreetmap.org&BBOX=11.4,48.1,11.6,48.2",
       {11.4, 48.1, 11.6, 48.2},
       "tile.openstreetmap.org"},
      {"BaseSide=tiles.example.net&BBOX=-74.05,40.68,-73.9,40.82",
       {-74.05, 40.68, -73.9, 40.82},
       "tiles.example.net"},
      {"BBOX=170,-20,-170,10&BaseSide=tile.openstreetmap.org",
       {170, -20, -170, 10},
       "tile.openstreetmap.org"},
      {"BBOX=-180,-90,180,90&BaseSide=tile.openstreetmap.org",
       {-180, -90, 180, 90},
       "tile.openstreetmap.org"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const Answer answer = Layer(c.query);
    EXPECT_EQ(answer.Status, 200);
    EXPECT_EQ(answer.ContentType, "application/vnd.google-earth.kml+xml");
    const auto layer = webtest::ParseMapLayer(answer.Body);
    ASSERT_TRUE(layer.WellFormed);
    EXPECT_EQ(layer.RootNamespace, "http://www.opengis.net/kml/2.2");
    ASSERT_FALSE(layer.Overlays.empty());
    EXPECT_LE(layer.Overlays.size(), kMaxMapTiles);
    EXPECT_TRUE(webtest::OverlaysCover(layer.Overlays, c.box));
    for (const auto& overlay : layer.Overlays) {
      EXPECT_EQ(overlay.Href.rfind("https://" + c.host + "/", 0), 0u) << overlay.Href;
      EXPECT_EQ(overlay.Href.substr(overlay.Href.size() - 4), ".png");
    }
  }
}

TEST(MapLayerDocument, TileAddressesMatchTheirBoxes) {
  const auto layer = webtest::ParseMapLayer(
      Layer("BaseSide=tile.openstreetmap.org&BBOX=11.57,48.13,11.58,48.14").Body);
  ASSERT_FALSE(layer.Overlays.empty());
  for (const auto& overlay : layer.Overlays) {
    int zoom = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(overlay.Href.c_str(), "https://tile.openstreetmap.org/%d/%d/%d.png",
                          &zoom, &x, &y),
              3);
    const GeoBox edges = TileEdges({zoom, x, y});
    EXPECT_DOUBLE_EQ(overlay.Box.West, edges.West);
    EXPECT_DOUBLE_EQ(overlay.Box.North, edges.North);
    EXPECT_DOUBLE_EQ(overlay.Box.East, edges.East);
    EXPECT_DOUBLE_EQ(overlay.Box.South, edges.South);
  }
}

TEST(MapLayerDocument, ColourComesFromTheQueryOrTheDefault) {
  struct Case {
    const char* query;
    const char* color;
  };
  for (const Case c : {Case{"Color=7F00FF00", "7f00ff00"}, Case{"Color=red", "bbffffff"},
                       Case{"Color=%22%3E%3Cx%3E00", "bbffffff"}, Case{"", "bbffffff"}}) {
    SCOPED_TRACE(c.query);
    const auto layer =
        webtest::ParseMapLayer(Layer(std::string(c.query) + "&BBOX=11.4,48.1,11.6,48.2").Body);
    ASSERT_TRUE(layer.WellFormed);
    ASSERT_FALSE(layer.Overlays.empty());
    EXPECT_EQ(layer.Overlays.front().Color, c.color);
  }
}

TEST(MapLayerDocument, AMissingOrGarbledBoxGivesAValidEmptyDocument) {
  // The documents' own link, before the viewer appends a box.
  for (const char* query :
       {"Color=bbffffff&BaseSide=tile.openstreetmap.org&", "BBOX=", "BBOX=1,2,3",
        "BBOX=11.4,48.2,11.6,48.1", "BBOX=%3Cx%3E", "BBOX=nan,nan,nan,nan"}) {
    SCOPED_TRACE(query);
    const Answer answer = Layer(query);
    EXPECT_EQ(answer.Status, 200);
    const auto layer = webtest::ParseMapLayer(answer.Body);
    EXPECT_TRUE(layer.WellFormed);
    EXPECT_TRUE(layer.Overlays.empty());
    EXPECT_NE(layer.Description.find("OpenStreetMap contributors"), std::string::npos);
    EXPECT_NE(layer.Description.find(kCopyright), std::string::npos);
  }
}

TEST(MapLayerDocument, SendsViewersOnlyToHostsOnTheList) {
  for (const char* host :
       {"evil.example", "tile.openstreetmap.org.evil.example", "tile.openstreetmap.org%2Fx",
        "tile.openstreetmap.org@evil.example", ""}) {
    SCOPED_TRACE(host);
    const Answer answer = Layer(std::string("BBOX=11.4,48.1,11.6,48.2&BaseSide=") + host);
    EXPECT_EQ(answer.Status, 400);
    EXPECT_EQ(answer.Body.find("evil"), std::string::npos)
        << "the answer repeats the stranger's host";
  }
  // A query without a host takes the first one of the list.
  const auto layer = webtest::ParseMapLayer(Layer("BBOX=11.4,48.1,11.6,48.2").Body);
  ASSERT_FALSE(layer.Overlays.empty());
  EXPECT_EQ(layer.Overlays.front().Href.rfind("https://tile.openstreetmap.org/", 0), 0u);
}

TEST(MapLayerDocument, SameQuerySameDocumentAndTag) {
  const Answer first = Layer("BaseSide=tile.openstreetmap.org&BBOX=11.4,48.1,11.6,48.2");
  const Answer second = Layer("BaseSide=tile.openstreetmap.org&BBOX=11.4,48.1,11.6,48.2");
  const Answer other = Layer("BaseSide=tile.openstreetmap.org&BBOX=11.4,48.1,11.6,48.3");
  EXPECT_EQ(first.Body, second.Body);
  EXPECT_EQ(first.ETag, second.ETag);
  EXPECT_NE(first.ETag, other.ETag);
  EXPECT_EQ(first.CacheControl.find("max-age="), 8u);
}

}  // namespace
}  // namespace lorvane::web
