#include "fuzz/DocumentTree.h"

#include <libxml/parser.h>

namespace lorvane::fuzz {
namespace {

std::string_view ElementName(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);
}

}  // namespace

DocumentTree::DocumentTree(std::string_view document) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) {
    problem_ = "no parser";
    return;
  }
  tree_ = xmlCtxtReadMemory(
      context, document.data(), static_cast<int>(document.size()), "document.kml", nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (tree_ == nullptr) {
    const xmlError* error = xmlCtxtGetLastError(context);
    problem_ = error != nullptr && error->message != nullptr ? error->message : "";
    if (problem_.empty()) problem_ = "not well-formed";
  }
  xmlFreeParserCtxt(context);
}

DocumentTree::~DocumentTree() {
  if (tree_ != nullptr) xmlFreeDoc(tree_);
}

const xmlNode* DocumentTree::Root() const noexcept {
  return tree_ != nullptr ? xmlDocGetRootElement(tree_) : nullptr;
}

std::vector<const xmlNode*> ChildElements(const xmlNode* parent, std::string_view name) {
  std::vector<const xmlNode*> children;
  if (parent == nullptr) return children;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && ElementName(child) == name) children.push_back(child);
  }
  return children;
}

std::string TextOf(const xmlNode* element) {
  xmlChar* text = xmlNodeGetContent(element);
  std::string content = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return content;
}

std::string NameOf(const xmlNode* element) {
  const auto names = ChildElements(element, "name");
  return names.empty() ? std::string() : TextOf(names.front());
}

const xmlNode* ChildNamed(const xmlNode* parent, std::string_view name, std::string_view title) {
  for (const xmlNode* child : ChildElements(parent, name)) {
    if (NameOf(child) == title) return child;
  }
  return nullptr;
}

}  // namespace lorvane::fuzz
