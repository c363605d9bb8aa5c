#include "support/DocumentChecks.h"

#if LORVANE_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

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
  xmlDocPtr parsed = xmlCtxtReadMemory(context, document.data(), static_cast<int>(document.size()),
                                       "document.kml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                    XML_PARSE_NOWARNING | XML_PARSE_HUGE);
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

std::string TestDataPath(std::string_view name) {
  return std::string(LORVANE_TEST_DATA_DIR) + "/" + std::string(name);
}

std::string ExpectedDocument(std::string_view goldenName) {
  std::string text = ReadFileBytes(TestDataPath(goldenName));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  ReplaceAll(text, "@WEB_BASE_URL@", kWebBaseUrl);
  ReplaceAll(text, "@MAP_LAYER_SERVICE_URL@", kMapLayerServiceUrl);
  ReplaceAll(text, "@TILE_SERVER_HOST@", kTileServerHost);
  ReplaceAll(text, "@OSM_SITE_URL@", kOpenStreetMapSiteUrl);
  ReplaceAll(text, "@OSM_SITE_HOST@", kOpenStreetMapSiteHost);
  ReplaceAll(text, "@TARGET_ICON_URL@", kTargetIconUrl);
  return text;
}

}  // namespace lorvane::support
