#include "nmea/WaypointPlacemark.h"

#include <string>

#include "kml/KmlEscaping.h"
#include "kml/KmlLine.h"
#include "kml/KmlTarget.h"
#include "kml/LookAt.h"
#include "nmea/PictureAddresses.h"

namespace lorvane::nmea {
namespace {

using kml::WriteKmlLine;

// The three style definitions go into every placemark, so their ids repeat
// once per waypoint.
void WriteTargetStyles(kml::KmlTarget& section, const std::string& iconAddress) {
  const std::string href = "<href>" + iconAddress + "</href>";
  WriteKmlLine(section, "<Style id=\"sh_target\">");
  WriteKmlLine(section, "<IconStyle>");
  WriteKmlLine(section, "<scale>1.4</scale>");
  WriteKmlLine(section, "<Icon>");
  WriteKmlLine(section, href);
  WriteKmlLine(section, "</Icon>");
  WriteKmlLine(section, "</IconStyle>");
  WriteKmlLine(section, "</Style>");
  WriteKmlLine(section, "<StyleMap id=\"msn_target\">");
  WriteKmlLine(section, "<Pair>");
  WriteKmlLine(section, "<key>normal</key>");
  WriteKmlLine(section, "<styleUrl>#sn_target</styleUrl>");
  WriteKmlLine(section, "</Pair>");
  WriteKmlLine(section, "<Pair>");
  WriteKmlLine(section, "<key>highlight</key>");
  WriteKmlLine(section, "<styleUrl>#sh_target</styleUrl>");
  WriteKmlLine(section, "</Pair>");
  WriteKmlLine(section, "</StyleMap>");
  WriteKmlLine(section, "<Style id=\"sn_target\">");
  WriteKmlLine(section, "<IconStyle>");
  WriteKmlLine(section, "<scale>1.2</scale>");
  WriteKmlLine(section, "<Icon>");
  WriteKmlLine(section, href);
  WriteKmlLine(section, "</Icon>");
  WriteKmlLine(section, "</IconStyle>");
  WriteKmlLine(section, "</Style>");
}

// The target icon, larger when the waypoint is highlighted, as one style map
// of its own.
void WriteInlineTargetStyles(kml::KmlTarget& section, const std::string& iconAddress) {
  const std::string icon = "<Icon><href>" + iconAddress + "</href></Icon>";
  WriteKmlLine(section, "<StyleMap>");
  WriteKmlLine(section, "<Pair><key>normal</key><Style><IconStyle><scale>1.2</scale>" + icon +
                            "</IconStyle></Style></Pair>");
  WriteKmlLine(section, "<Pair><key>highlight</key><Style><IconStyle><scale>1.4</scale>" + icon +
                            "</IconStyle></Style></Pair>");
  WriteKmlLine(section, "</StyleMap>");
}

}  // namespace

void WriteWaypointPlacemark(kml::KmlTarget& section, const Waypoint& waypoint,
                            const options::ConversionOptions& options) {
  const bool kml22 = options.TimeStamps;
  const std::string iconAddress = WaypointIconAddress(options);
  WriteKmlLine(section, "<Placemark>");
  std::string nameItem = "<name><![CDATA[";
  kml::AppendCdataSafe(nameItem, waypoint.Name);
  nameItem += "]]></name>";
  WriteKmlLine(section, nameItem);
  if (kml22) {
    kml::WriteKml22LookAt(section, waypoint.Longitude, waypoint.Latitude, "3000");
    WriteInlineTargetStyles(section, iconAddress);
  } else {
    WriteTargetStyles(section, iconAddress);
    kml::WriteLookAt(section, waypoint.Longitude, waypoint.Latitude, "3000");
    WriteKmlLine(section, "<styleUrl>#msn_target</styleUrl>");
  }
  WriteKmlLine(section, "<Point>");
  WriteKmlLine(section,
               "<coordinates>" + waypoint.Longitude + "," + waypoint.Latitude + ",0</coordinates>");
  WriteKmlLine(section, "</Point>");
  WriteKmlLine(section, "</Placemark>");
}

}  // namespace lorvane::nmea
