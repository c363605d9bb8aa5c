#include "nmea/WaypointPlacemark.h"

#include <string>

#include "lorvane/WebAddresses.h"
#include "nmea/FieldParsing.h"
#include "nmea/KmlEscaping.h"
#include "nmea/KmlSink.h"

namespace lorvane::nmea {
namespace {

// The three style definitions go into every placemark, so their ids repeat
// once per waypoint.
void WriteTargetStyles(KmlTarget& section) {
  const std::string href = "<href>" + std::string(kTargetIconUrl) + "</href>";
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

}  // namespace

// $GPWPL,4807.038,N,01131.000,E,WPT1*6C
//        latitude   longitude   name
void HandleWpl(ConversionRun& run) {
  ++run.WaypointCount;  // counted before any field is read
  std::string& rest = run.SentenceText;
  std::string latitude, longitude, hemisphere, ignored;
  TakeField(rest, true, ignored);  // tag
  TakeField(rest, true, latitude);
  TakeField(rest, true, hemisphere);
  NmeaCoordToDegrees(hemisphere, latitude);
  TakeField(rest, true, longitude);
  TakeField(rest, true, hemisphere);
  NmeaCoordToDegrees(hemisphere, longitude);
  // Commas and blanks belong to the name; only the checksum ends it. Without
  // a checksum there is no telling where the name ends: it stays empty.
  const std::size_t star = rest.find('*');
  const std::string_view name =
      star == std::string::npos ? std::string_view() : std::string_view(rest).substr(0, star);

  KmlTarget& section = run.WaypointsSection;
  WriteKmlLine(section, "<Placemark>");
  std::string nameItem = "<name><![CDATA[";
  AppendCdataSafe(nameItem, name);
  nameItem += "]]></name>";
  WriteKmlLine(section, nameItem);
  WriteTargetStyles(section);
  WriteKmlLine(section, "<LookAt>");
  WriteKmlLine(section, "<longitude>" + longitude + "</longitude>");
  WriteKmlLine(section, "<latitude>" + latitude + "</latitude>");
  WriteKmlLine(section, "<altitude>0</altitude>");
  WriteKmlLine(section, "<range>3000</range>");
  WriteKmlLine(section, "<tilt>0</tilt>");
  WriteKmlLine(section, "<heading>0</heading>");
  WriteKmlLine(section, "</LookAt>");
  WriteKmlLine(section, "<styleUrl>#msn_target</styleUrl>");
  WriteKmlLine(section, "<Point>");
  WriteKmlLine(section, "<coordinates>" + longitude + "," + latitude + ",0</coordinates>");
  WriteKmlLine(section, "</Point>");
  WriteKmlLine(section, "</Placemark>");
}

}  // namespace lorvane::nmea
