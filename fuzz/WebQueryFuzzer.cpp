// Any bytes as a query of the web site. The readers must never crash and
// must keep their promises whatever they are given: a percent-decoded text
// is no longer than its source, a satellite list holds at most 64 whole
// groups and reads back as itself, a box lies on the earth with its south
// below its north, a colour is eight lower-case hex digits, and an escaped
// text holds no markup and is UTF-8. The query itself, and each of its
// values, go to every reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <libxml/xmlstring.h>

#include "fuzz/FuzzWorkspace.h"
#include "web/MapLayerQuery.h"
#include "web/MarkupText.h"
#include "web/NumberText.h"
#include "web/QueryText.h"
#include "skyplot/SatelliteList.h"

namespace {

using namespace lorvane;
using fuzz::Require;

// libxml2's check also refuses the NUL byte, which no escaped text holds.
bool IsUtf8WithoutMarkup(const std::string& text) {
  return text.find_first_of("<>\"'") == std::string::npos &&
         xmlCheckUTF8(reinterpret_cast<const xmlChar*>(text.c_str())) != 0 &&
         std::string_view(text.c_str()).size() == text.size();
}

void ReadAsEveryValue(std::string_view text) {
  for (const bool plusIsBlank : {false, true}) {
    if (const auto decoded = web::PercentDecode(text, plusIsBlank)) {
      Require(decoded->size() <= text.size(), "decoding made a text longer");
    }
  }

  const auto satellites = skyplot::ReadSatelliteList(text);
  Require(satellites.size() <= skyplot::kMaxSatellites, "more than 64 satellites kept");
  const std::string canonical = skyplot::SatelliteListText(satellites);
  Require(skyplot::SatelliteListText(skyplot::ReadSatelliteList(canonical)) == canonical,
          "a satellite list does not read back as itself");

  if (const auto box = web::ReadBoundingBox(text)) {
    Require(box->West >= -180 && box->West <= 180 && box->East >= -180 && box->East <= 180,
            "a box's longitude is off the earth");
    Require(box->South >= -90 && box->North <= 90 && box->South < box->North,
            "a box's latitudes are wrong");
    Require(box->West != box->East, "a box without width");
  }

  const std::string color = web::ReadKmlColor(text);
  Require(color.size() == 8, "a colour is not eight digits");
  for (const char c : color) {
    Require((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'),
            "a colour holds something other than hex digits");
  }

  if (const auto number = web::ReadDecimal(text)) {
    std::string written;
    web::AppendShortestDecimal(written, *number);
    Require(web::ReadDecimal(written) == number, "a decimal does not read back as itself");
  }

  std::string escaped;
  web::AppendMarkupEscaped(escaped, text);
  Require(IsUtf8WithoutMarkup(escaped), "an escaped text holds markup or bytes that are no UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAsEveryValue(text);
  const web::Query query = web::Query::Read(text);
  for (const char* name : {"Sat", "BBOX", "Color", "BaseSide", "time", "velocity", "X", "Y"}) {
    if (const auto value = query.Find(name)) ReadAsEveryValue(*value);
  }
  return 0;
}
