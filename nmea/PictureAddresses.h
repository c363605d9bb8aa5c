// Where the pictures that a document shows are: on the web site, or, in a
// self-contained document (a KMZ), in the archive beside the document, by
// relative paths that the viewer resolves inside it.
#pragma once

#include <string>
#include <string_view>

#include "kml/EmbeddedIcons.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// The archive's picture folder and icon names, which the archive writer
// chooses its entries by.
using kml::kArchivePictureFolder;
using kml::kCircleIconName;
using kml::kSquareIconName;
using kml::kWaypointIconName;

// The address of the position icon `iconName` (one of the two above).
std::string PositionIconAddress(const options::ConversionOptions& options,
                                std::string_view iconName);

// The address of the waypoints' icon.
std::string WaypointIconAddress(const options::ConversionOptions& options);

}  // namespace lorvane::nmea
