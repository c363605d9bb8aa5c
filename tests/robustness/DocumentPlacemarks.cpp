#include "robustness/DocumentPlacemarks.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace lorvane::robustness {
namespace {

bool IsElement(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
}

const xmlNode* FirstChild(const xmlNode* parent, std::string_view name) {
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (IsElement(child, name)) return child;
  }
  return nullptr;
}

std::string NameOf(const xmlNode* element) {
  const xmlNode* name = FirstChild(element, "name");
  if (name == nullptr) return {};
  xmlChar* text = xmlNodeGetContent(name);
  std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return result;
}

int CountChildren(const xmlNode* parent, std::string_view name) {
  int count = 0;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (IsElement(child, name)) ++count;
  }
  return count;
}

}  // namespace

DocumentPlacemarks CountPlacemarks(std::string_view document) {
  DocumentPlacemarks counts;
  xmlDoc* tree =
      xmlReadMemory(document.data(), static_cast<int>(document.size()), "document.kml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (tree == nullptr) return counts;
  counts.wellFormed = true;
  const xmlNode* root = xmlDocGetRootElement(tree);
  const xmlNode* top = root != nullptr ? FirstChild(root, "Folder") : nullptr;
  if (top != nullptr) {
    counts.tracks = CountChildren(top, "Placemark");
    for (const xmlNode* child = top->children; child != nullptr; child = child->next) {
      if (!IsElement(child, "Folder")) continue;
      const std::string name = NameOf(child);
      if (name == "Positions") counts.positions += CountChildren(child, "Placemark");
      if (name == "Waypoints") counts.waypoints += CountChildren(child, "Placemark");
    }
  }
  xmlFreeDoc(tree);
  return counts;
}

}  // namespace lorvane::robustness
