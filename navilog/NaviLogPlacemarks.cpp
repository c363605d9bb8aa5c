#include "navilog/NaviLogPlacemarks.h"

#include <string>
#include <string_view>
#include <utility>

#include "kml/EmbeddedIcons.h"
#include "kml/KmlLine.h"
#include "kml/KmlTarget.h"
#include "kml/LookAt.h"
#include "kml/NumberWriting.h"
#include "lorvane/WebAddresses.h"
#include "navilog/Mercator.h"
#include "navilog/NaviLogDescription.h"
#include "navilog/NaviLogEntry.h"
#include "platform/ConversionError.h"

namespace lorvane::navilog {
namespace {

using kml::WriteKmlLine;

struct LonLatTexts {
  std::string longitude;
  std::string latitude;

  // The point as one tuple of a coordinates list, with the blank that
  // separates it from the next.
  std::string Tuple() const { return longitude + "," + latitude + ",0 "; }
};

LonLatTexts ReadPosition(const platform::IniFile& log, const std::string& section,
                         std::string_view key) {
  const std::string text = log.ReadString(section, key, "0,0");
  const auto position = ParseMercatorPosition(text);
  if (!position) {
    throw platform::ConversionError(section + ": " + std::string(key) + " \"" + std::string(text) +
                                    "\" is not a position of two whole numbers");
  }
  const auto [longitude, latitude] = MercatorToLonLat(position->first, position->second);
  return {kml::FormatNumber(longitude), kml::FormatNumber(latitude)};
}

void WriteDescription(kml::KmlTarget& target, const platform::IniFile& log, std::int32_t entry) {
  WriteKmlLine(target, "<description><![CDATA[");
  WriteEntryDescription(target, log, entry);
  WriteKmlLine(target, "]]></description>");
}

void WriteViewAndStyle(kml::KmlTarget& target, const LonLatTexts& point) {
  kml::WriteLookAt(target, point.longitude, point.latitude, "1000");
  WriteKmlLine(target, "<Style>");
  WriteKmlLine(target, "<IconStyle>");
  WriteKmlLine(target, "<scale>1.1</scale>");
  WriteKmlLine(target, "<Icon>");
  WriteKmlLine(target,
               "<href>" + std::string(kWebBaseUrl) + std::string(kml::kSquareIconName) + "</href>");
  WriteKmlLine(target, "</Icon>");
  WriteKmlLine(target, "</IconStyle>");
  WriteKmlLine(target, "<LabelStyle><scale>1.1</scale></LabelStyle>");
  WriteKmlLine(target, "</Style>");
}

void WriteLineStyle(kml::KmlTarget& target) {
  WriteKmlLine(target, "<Style>");
  WriteKmlLine(target, "<IconStyle>");
  WriteKmlLine(target,
               "<Icon><href>root://icons/palette-3.png</href><x>128</x><y>32</y><w>32</w><h>32</h>"
               "</Icon>");
  WriteKmlLine(target, "</IconStyle>");
  WriteKmlLine(target, "<LineStyle>");
  WriteKmlLine(target, "<color>87ffffff</color>");
  WriteKmlLine(target, "</LineStyle>");
  WriteKmlLine(target, "</Style>");
}

// A line string whose coordinates `writeCoordinates` writes.
template <typename WriteCoordinates>
void WriteLineString(kml::KmlTarget& target, WriteCoordinates writeCoordinates) {
  WriteKmlLine(target, "<LineString id=\"khLineString553_copy0\">");
  WriteKmlLine(target, "<tessellate>1</tessellate>");
  WriteKmlLine(target, "<coordinates>");
  writeCoordinates();
  WriteKmlLine(target, "</coordinates>");
  WriteKmlLine(target, "</LineString>");
}

void WritePointPlacemark(kml::KmlTarget& target, const platform::IniFile& log, std::int32_t entry,
                         std::string_view name, const LonLatTexts& point) {
  WriteKmlLine(target, "<Placemark>");
  WriteKmlLine(target, "<name>" + std::string(name) + "</name>");
  WriteDescription(target, log, entry);
  WriteViewAndStyle(target, point);
  WriteKmlLine(target, "<Point>");
  WriteKmlLine(target,
               "<coordinates>" + point.longitude + "," + point.latitude + ",0</coordinates>");
  WriteKmlLine(target, "</Point>");
  WriteKmlLine(target, "</Placemark>");
}

}  // namespace

void WriteEntryFolder(kml::KmlTarget& target, const platform::IniFile& log, std::int32_t entry,
                      CourseLine& course) {
  const std::string section = EntrySectionName(entry);
  const LonLatTexts raw = ReadPosition(log, section, "posPlain_merc");
  const LonLatTexts matched = ReadPosition(log, section, "posMatched_merc");

  WriteKmlLine(target, "<Folder>");
  WriteKmlLine(target, "<name>NaviLogPoint " + std::to_string(entry) + "</name>");
  WriteKmlLine(target, "<open>1</open>");
  WriteDescription(target, log, entry);

  WritePointPlacemark(target, log, entry, "OrgPoint", raw);
  std::string connection = raw.Tuple();
  WritePointPlacemark(target, log, entry, "Matched Point", matched);
  connection += matched.Tuple();
  course.Add(matched.longitude, matched.latitude);

  WriteKmlLine(target, "<Placemark>");
  WriteKmlLine(target, "<name>Connection</name>");
  WriteDescription(target, log, entry);
  WriteLineStyle(target);
  WriteLineString(target, [&] { WriteKmlLine(target, connection); });
  WriteKmlLine(target, "</Placemark>");
  WriteKmlLine(target, "</Folder>");
}

void WriteCoursePlacemark(kml::KmlTarget& target, const CourseLine& course) {
  WriteKmlLine(target, "<Placemark>");
  WriteKmlLine(target, "<name>Verlauf</name>");
  WriteLineStyle(target);
  WriteLineString(target, [&] { course.CopyTo(target); });
  WriteKmlLine(target, "</Placemark>");
}

}  // namespace lorvane::navilog
