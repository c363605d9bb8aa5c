#include "web/SampleAddresses.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string_view>

#include "lorvane/WebAddresses.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "support/ZipContents.h"
#include "web/MapLayerDocument.h"

namespace lorvane::webtest {
namespace {

// The path and query of `address` when it points at the site, else empty.
std::string SitePart(const std::string& address) {
  for (const std::string_view base : {kWebBaseUrl, kMapLayerServiceUrl}) {
    const std::size_t schemeEnd = base.find("://");
    const std::size_t pathStart = base.find('/', schemeEnd + 3);
    const std::string_view origin = base.substr(0, pathStart);
    if (address.rfind(std::string(base), 0) != 0) continue;
    std::string part = address.substr(origin.size());
    std::string encoded;
    for (const char c : part) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
    return encoded;
  }
  return {};
}

void Collect(xmlNode* node, std::set<std::string>& addresses) {
  static const std::regex kAttribute("(?:HREF|SRC|href|src)=['\"]([^'\"]*)['\"]");
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      const std::string_view name = reinterpret_cast<const char*>(node->name);
      if (name == "href") addresses.insert(NodeText(node));
      if (name == "description") {
        const std::string html = NodeText(node);
        for (std::sregex_iterator match(html.begin(), html.end(), kAttribute), end; match != end;
             ++match) {
          addresses.insert((*match)[1]);
        }
      }
    }
    Collect(node->children, addresses);
  }
}

// The sample log converted with --defaults and `options` in a folder of
// its own: the bytes of the file that the run wrote, LOG + `extension`.
std::string ConvertedSample(const std::vector<std::string>& options, const std::string& extension) {
  support::ScopedTempFolder folder;
  const std::string log = folder.WriteFile(
      "sample.nmea",
      support::ReadFileBytes(std::string(LORVANE_SOURCE_DIR) + "/examples/sample.nmea"));
  std::vector<std::string> arguments{"--defaults"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(log);
  const auto converted = support::RunProgram(LORVANE_CONVERT_PROGRAM, arguments);
  if (converted.exitCode != 0)
    throw std::runtime_error("the sample log did not convert: " + converted.err);
  return support::ReadFileBytes(log + extension);
}

}  // namespace

std::string SampleSelfContainedDocument() {
  std::string problem;
  const auto members = support::ReadZipMembers(
      ConvertedSample({"--option", "SelfContainedDocument=on"}, ".kmz"), problem);
  if (members.empty()) throw std::runtime_error("the sample's archive cannot be read: " + problem);
  return members.front().Data;
}

std::vector<std::string> SampleDocumentSiteAddresses() {
  const std::string kml = ConvertedSample({}, ".kml");
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(kml.data(), static_cast<int>(kml.size()), "sample.kml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_HUGE),
      &xmlFreeDoc);
  if (!document) throw std::runtime_error("the sample's document is not XML");
  std::set<std::string> addresses;
  Collect(xmlDocGetRootElement(document.get()), addresses);
  std::vector<std::string> siteAddresses;
  for (const auto& address : addresses) {
    if (std::string part = SitePart(address); !part.empty())
      siteAddresses.push_back(std::move(part));
  }
  return siteAddresses;
}

}  // namespace lorvane::webtest
