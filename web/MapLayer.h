// The map-layer address: a KML document of OpenStreetMap tiles, one ground
// overlay each, over the part of the earth that the viewer shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/Answer.h"
#include "web/QueryText.h"

namespace lorvane::web {

// A view never holds more tiles than this; the zoom is chosen to fit.
inline constexpr std::size_t kMaxMapTiles = 64;

// Answers "Color=AABBGGRR&BaseSide=HOST&BBOX=w,s,e,n". The tiles come from
// "https://HOST/z/x/y.png"; HOST must be on `tileHosts` (400 otherwise), and
// a query without BaseSide takes the first of them. A missing or unreadable
// box gives a valid document without overlays, since a viewer asks before
// it knows its view. `copyrightUrl` is the page that the attribution links.
Answer MapLayerDocument(const Query& query, const std::vector<std::string>& tileHosts,
                        std::string_view copyrightUrl);

}  // namespace lorvane::web
