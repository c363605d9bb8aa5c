// The icons that a self-contained document carries: the two position icons
// that the site serves too, and the waypoint icon of our own (drawn by
// web/make-icons.py).
#pragma once

#include <array>
#include <string_view>

namespace lorvane::kml {

struct EmbeddedIcon {
  std::string_view Name;   // its file name in the archive's picture folder
  std::string_view Bytes;  // the PNG
};

// The square and the circle position icons, then the waypoint icon.
const std::array<EmbeddedIcon, 3>& ArchiveIcons();

}  // namespace lorvane::kml
