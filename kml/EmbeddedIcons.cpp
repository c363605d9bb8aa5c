#include "kml/EmbeddedIcons.h"

#include <cstddef>

namespace lorvane::kml {

// Made from the PNG files by the build (cmake/EmbedResources.cmake).
extern const unsigned char SquareIconData[];
extern const std::size_t SquareIconSize;
extern const unsigned char CircleIconData[];
extern const std::size_t CircleIconSize;
extern const unsigned char WaypointIconData[];
extern const std::size_t WaypointIconSize;

namespace {

std::string_view Bytes(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

const std::array<EmbeddedIcon, 3>& ArchiveIcons() {
  static const std::array<EmbeddedIcon, 3> icons{{
      {kSquareIconName, Bytes(SquareIconData, SquareIconSize)},
      {kCircleIconName, Bytes(CircleIconData, CircleIconSize)},
      {kWaypointIconName, Bytes(WaypointIconData, WaypointIconSize)},
  }};
  return icons;
}

}  // namespace lorvane::kml
