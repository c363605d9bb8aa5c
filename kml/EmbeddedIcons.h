// The icons that a self-contained document carries: the two position icons
// that the site serves too, and the waypoint icon of our own (drawn by
// web/make-icons.py).
#pragma once

#include <array>
#include <string_view>

namespace lorvane::kml {

// The folder of the pictures inside a self-contained document.
inline constexpr std::string_view kArchivePictureFolder = "files/";
// The archive's names of the icons that the site serves under the same
// names, and of the waypoint icon of our own.
inline constexpr std::string_view kSquareIconName = "gpsposicon_rect.png";
inline constexpr std::string_view kCircleIconName = "gpsposicon_circle.png";
inline constexpr std::string_view kWaypointIconName = "gpswaypointicon.png";

struct EmbeddedIcon {
  std::string_view Name;   // its file name in the archive's picture folder
  std::string_view Bytes;  // the PNG
};

// The square and the circle position icons, then the waypoint icon.
const std::array<EmbeddedIcon, 3>& ArchiveIcons();

}  // namespace lorvane::kml
