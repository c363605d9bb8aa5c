#include "support/DocumentChecks.h"

#if LORVANE_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

#include <string>

#include "lorvane/WebAddresses.h"
#include "support/TempFolder.h"

namespace lorvane::support {
namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::string XmlProblem(std::string_view document) {
#if !LORVANE_HAVE_LIBXML2
  // Builds without libxml2 (MinGW has none) check documents by their golden
  // bytes alone.
  static_cast<void>(document);
  return {};
#else
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) return "no parser";
  xmlDocPtr parsed = xmlCtxtReadMemory(
      context, document.data(), static_cast<int>(document.size()), "document.kml", nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  std::string problem;
  if (parsed == nullptr) {
    const xmlError* error = xmlCtxtGetLastError(context);
    problem = error != nullptr && error->message != nullptr ? error->message : "not well-formed";
    if (problem.empty()) problem = "not well-formed";
  } else {
    xmlFreeDoc(parsed);
  }
  xmlFreeParserCtxt(context);
  return problem;
#endif
}

std::vector<std::string> Between(std::string_view document, std::string_view open,
                                 std::string_view close) {
  std::vector<std::string> found;
  for (std::size_t at = document.find(open); at != std::string_view::npos;
       at = document.find(open, at)) {
    at += open.size();
    const std::size_t end = document.find(close, at);
    if (end == std::string_view::npos) break;
    found.emplace_back(document.substr(at, end - at));
    at = end + close.size();
  }
  return found;
}

std::string TestDataPath(std::string_view name) {
  return std::string(LORVANE_TEST_DATA_DIR) + "/" + std::string(name);
}

std::string ExpectedDocument(std::string_view goldenName) {
  std::string text = ReadFileBytes(TestDataPath(goldenName));
  std::erase(text, '\n');
  std::erase(text, '\r');
  ReplaceAll(text, "@WEB_BASE_URL@", kWebBaseUrl);
  ReplaceAll(text, "@MAP_LAYER_SERVICE_URL@", kMapLayerServiceUrl);
  ReplaceAll(text, "@TILE_SERVER_HOST@", kTileServerHost);
  ReplaceAll(text, "@OSM_SITE_URL@", kOpenStreetMapSiteUrl);
  ReplaceAll(text, "@OSM_SITE_HOST@", kOpenStreetMapSiteHost);
  ReplaceAll(text, "@TARGET_ICON_URL@", kTargetIconUrl);
  ReplaceAll(text, "@PROGRAM_VERSION@", kProgramVersion);
  return text;
}

std::vector<std::string_view> DocumentElements(std::string_view document) {
  std::vector<std::string_view> elements;
  std::size_t start = 0;
  for (std::size_t at = document.find("><"); at != std::string_view::npos;
       at = document.find("><", at + 1)) {
    elements.push_back(document.substr(start, at + 1 - start));
    start = at + 1;
  }
  elements.push_back(document.substr(start));
  return elements;
}

::testing::AssertionResult SameDocument(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::vector<std::string_view> got = DocumentElements(actual);
  const std::vector<std::string_view> wanted = DocumentElements(expected);
  std::size_t element = 0;
  while (element < got.size() && element < wanted.size() && got[element] == wanted[element]) {
    ++element;
  }
  const auto shown = [element](const std::vector<std::string_view>& elements) {
    return element < elements.size() ? std::string(elements[element]) : "(the document ends)";
  };
  return ::testing::AssertionFailure()
         << "the documents differ from element " << element + 1
         << " on:\n  expected: " << shown(wanted) << "\n  actual:   " << shown(got) << "\n("
         << wanted.size() << " elements expected, " << got.size() << " written)";
}

}  // namespace lorvane::support
