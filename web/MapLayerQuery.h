// The parameters of the map-layer address, which a viewer fills in:
// "Color=bbffffff&BaseSide=tile.openstreetmap.org&BBOX=west,south,east,north".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::web {

// A part of the earth in degrees. West greater than east is a box that
// crosses the antimeridian (from 170 east across to 170 west, say).
struct GeoBox {
  double West = 0;
  double South = 0;
  double East = 0;
  double North = 0;
};

// "w,s,e,n" -> the box: four decimals, longitudes in -180..180, latitudes in
// -90..90, south below north, west and east apart. Anything else, a fifth
// number included, gives nothing.
std::optional<GeoBox> ReadBoundingBox(std::string_view text);

// The colour of the overlays, "AABBGGRR" as KML writes it: eight hex digits,
// written back in lower case; anything else gives the default "bbffffff".
std::string ReadKmlColor(std::optional<std::string_view> text);

// True when `host` is one of `allowed`, compared without regard to letter
// case. The map layer sends viewers only to hosts on this list.
bool IsAllowedTileHost(std::string_view host, const std::vector<std::string>& allowed) noexcept;

// True for a text that can stand as a host (and optional ":port") in a tile
// address: letters, digits, '-' and '.', at most 253 of them, then at most
// one ':' and a port number. The allow-list takes only such names.
bool IsPlainHostName(std::string_view host) noexcept;

}  // namespace lorvane::web
