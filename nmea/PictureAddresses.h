// Where the pictures that a document shows are: on the web site, or, in a
// self-contained document (a KMZ), in the archive beside the document, by
// relative paths that the viewer resolves inside it.
#pragma once

#include <string>
#include <string_view>

#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// The folder of the pictures inside a self-contained document.
inline constexpr std::string_view kArchivePictureFolder = "files/";
// The archive's names of the icons that the site serves under the same
// names, and of the waypoint icon of our own.
inline constexpr std::string_view kSquareIconName = "gpsposicon_rect.png";
inline constexpr std::string_view kCircleIconName = "gpsposicon_circle.png";
inline constexpr std::string_view kWaypointIconName = "gpswaypointicon.png";

// The address of the position icon `iconName` (one of the two above).
std::string PositionIconAddress(const options::ConversionOptions& options,
                                std::string_view iconName);

// The address of the waypoints' icon.
std::string WaypointIconAddress(const options::ConversionOptions& options);

}  // namespace lorvane::nmea
