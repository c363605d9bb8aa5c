// The view a viewer flies to when a placemark is chosen.
#pragma once

#include <string_view>

#include "kml/KmlTarget.h"

namespace lorvane::kml {

// Writes a LookAt element straight down on the point, `range` metres above
// it, one text per element.
void WriteLookAt(KmlTarget& target, std::string_view longitude, std::string_view latitude,
                 std::string_view range);

// The same view with its elements in the order of KML 2.2 (heading, tilt,
// range), for documents that declare it.
void WriteKml22LookAt(KmlTarget& target, std::string_view longitude, std::string_view latitude,
                      std::string_view range);

}  // namespace lorvane::kml
