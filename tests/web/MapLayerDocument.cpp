#include "web/MapLayerDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>

#include "web/NumberText.h"
#include "web/TileMath.h"

namespace lorvane::webtest {
namespace {

bool Named(xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

xmlNode* Child(xmlNode* parent, std::string_view name) {
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (Named(child, name)) return child;
  }
  return nullptr;
}

double Degrees(xmlNode* box, std::string_view name) {
  xmlNode* edge = Child(box, name);
  const auto value = edge != nullptr ? web::ReadDecimal(NodeText(edge)) : std::nullopt;
  return value.value_or(1e9);
}

}  // namespace

std::string NodeText(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

ParsedMapLayer ParseMapLayer(std::string_view kml) {
  ParsedMapLayer parsed;
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(kml.data(), static_cast<int>(kml.size()), "layer.kml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  if (!document) return parsed;
  parsed.WellFormed = true;
  xmlNode* root = xmlDocGetRootElement(document.get());
  if (root == nullptr || !Named(root, "kml")) return parsed;
  if (root->ns != nullptr) parsed.RootNamespace = reinterpret_cast<const char*>(root->ns->href);
  xmlNode* folder = Child(root, "Document");
  if (folder == nullptr) return parsed;
  if (xmlNode* description = Child(folder, "description"))
    parsed.Description = NodeText(description);
  for (xmlNode* node = folder->children; node != nullptr; node = node->next) {
    if (!Named(node, "GroundOverlay")) continue;
    Overlay overlay;
    if (xmlNode* icon = Child(node, "Icon"); icon != nullptr && Child(icon, "href") != nullptr) {
      overlay.Href = NodeText(Child(icon, "href"));
    }
    if (xmlNode* color = Child(node, "color")) overlay.Color = NodeText(color);
    if (xmlNode* box = Child(node, "LatLonBox")) {
      overlay.Box = {Degrees(box, "west"), Degrees(box, "south"), Degrees(box, "east"),
                     Degrees(box, "north")};
    }
    parsed.Overlays.push_back(overlay);
  }
  return parsed;
}

bool OverlaysCover(const std::vector<Overlay>& overlays, const web::GeoBox& box) {
  const double south = std::max(box.South, -web::kTileLatitudeLimit);
  const double north = std::min(box.North, web::kTileLatitudeLimit);
  const double width = box.West < box.East ? box.East - box.West : box.East + 360 - box.West;
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      double longitude = box.West + width * i / 20;
      if (longitude > 180) longitude -= 360;
      const double latitude = south + (north - south) * j / 20;
      const bool inside =
          std::any_of(overlays.begin(), overlays.end(), [&](const Overlay& overlay) {
            return longitude >= overlay.Box.West && longitude <= overlay.Box.East &&
                   latitude >= overlay.Box.South && latitude <= overlay.Box.North + 1e-9;
          });
      if (!inside) return false;
    }
  }
  return true;
}

}  // namespace lorvane::webtest
