// The placemark of a waypoint that a receiver stored in its log ($GPWPL).
#pragma once

#include <string>
#include <string_view>

#include "kml/KmlTarget.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// One waypoint as its sentence gives it, its coordinates in degrees.
struct Waypoint {
  std::string_view Name;
  std::string Longitude;
  std::string Latitude;
};

// Writes one waypoint placemark into `section`: a target icon, a view
// straight down and the point. The name lands in a CDATA section in its safe
// form; the coordinates are the program's own texts. With TimeStamps (a KML
// 2.2 document) its elements follow the order of KML 2.2, and the icon's
// styles stand inside the placemark without ids, which would repeat from
// waypoint to waypoint; with SelfContainedDocument the icon is the archive's.
void WriteWaypointPlacemark(kml::KmlTarget& section, const Waypoint& waypoint,
                            const options::ConversionOptions& options);

}  // namespace lorvane::nmea
