#include "navilog/NaviLogDescription.h"

#include <array>
#include <string>
#include <string_view>

#include "kml/KmlEscaping.h"
#include "kml/KmlLine.h"
#include "kml/KmlTarget.h"
#include "kml/TextEncoding.h"
#include "navilog/NaviLogEntry.h"

namespace lorvane::navilog {
namespace {

constexpr std::array<std::string_view, 14> kShownKeys = {
    "time",
    "posPlain_merc",
    "posMatched_merc",
    "nextManover",
    "nextManoverDist",
    "nextManoverTime",
    "nextManoverString",
    "secondNextManover",
    "secondNextManoverDist",
    "secondNextManoverTime",
    "secondNextManoverString",
    "destinationDist",
    "destinationTime",
    "missRouting",
};

}  // namespace

void WriteEntryDescription(kml::KmlTarget& target, const platform::IniFile& log,
                           std::int32_t entry) {
  const platform::IniSection section = log.Section(EntrySectionName(entry));
  std::string text;
  for (const std::string_view key : kShownKeys) {
    text.assign(key);
    text += '=';
    kml::AppendHtmlEscaped(text, kml::ToUtf8(section.Find(key).value_or(kMissingValue)));
    text += "<BR>";
    kml::WriteKmlLine(target, text);
  }
}

}  // namespace lorvane::navilog
