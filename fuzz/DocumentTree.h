// A document read back the way a viewer reads it: parsed by libxml2, then
// looked at element by element.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

namespace lorvane::fuzz {

// The parsed tree of one document. A document that is not well-formed XML
// has no tree and says why.
class DocumentTree {
 public:
  explicit DocumentTree(std::string_view document);
  ~DocumentTree();
  DocumentTree(const DocumentTree&) = delete;
  DocumentTree& operator=(const DocumentTree&) = delete;

  // Empty when the document is well-formed, else the parser's complaint.
  const std::string& Problem() const noexcept { return problem_; }

  // The root element, null when the document did not parse.
  const xmlNode* Root() const noexcept;

 private:
  xmlDoc* tree_ = nullptr;
  std::string problem_;
};

// The child elements of `parent` named `name`, in document order; none for a
// null parent.
std::vector<const xmlNode*> ChildElements(const xmlNode* parent, std::string_view name);

// All the text inside `element`.
std::string TextOf(const xmlNode* element);

// The text of the first <name> child of `element`; empty when it has none.
std::string NameOf(const xmlNode* element);

// The first child element of `parent` named `name` whose own <name> is
// `title`; null when there is none.
const xmlNode* ChildNamed(const xmlNode* parent, std::string_view name, std::string_view title);

}  // namespace lorvane::fuzz
