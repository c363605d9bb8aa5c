// A map-layer document read back with libxml2: what a viewer would find in
// it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

#include "web/MapLayerQuery.h"

namespace lorvane::webtest {

struct Overlay {
  std::string Href;
  std::string Color;
  web::GeoBox Box;
};

struct ParsedMapLayer {
  bool WellFormed = false;
  std::string RootNamespace;
  std::string Description;
  std::vector<Overlay> Overlays;
};

ParsedMapLayer ParseMapLayer(std::string_view kml);

// The text content of a libxml2 node (CDATA included), as UTF-8.
std::string NodeText(xmlNode* node);

// True when the overlays cover every point of a grid over `box` (its
// latitudes clamped to the tiling's square).
bool OverlaysCover(const std::vector<Overlay>& overlays, const web::GeoBox& box);

}  // namespace lorvane::webtest
