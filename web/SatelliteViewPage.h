// The satellite-view page that a pop-up's "more details" link opens:
// "satview.php4?AppVer=&Ver=&Sat=&X=&Y=&time=&velocity=&HDOP=&Height=&GeoideHeight=".
#pragma once

#include <string_view>

#include "web/Answer.h"
#include "web/QueryText.h"

namespace lorvane::web {

// An HTML5 page without scripts: the sky plot large, the position's time,
// speed, HDOP, height and geoid height as the document wrote them, the
// position with a link to `openStreetMapSiteUrl` there, and a table of the
// satellites. Every text from the query is escaped; a missing or unreadable
// value shows as a dash, and an empty list as "no satellite data".
Answer SatelliteViewPage(const Query& query, std::string_view openStreetMapSiteUrl);

}  // namespace lorvane::web
