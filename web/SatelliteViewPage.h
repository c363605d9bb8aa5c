// The satellite-view page that a pop-up's "more details" link opens:
// "satview.php4?AppVer=&Ver=&Sat=&X=&Y=&time=&date=&velocity=&HDOP=&Height=&GeoideHeight="
// (date only from documents with time stamps).
#pragma once

#include <string_view>

#include "web/Answer.h"
#include "web/QueryText.h"

namespace lorvane::web {

// An HTML5 page without scripts: the sky plot large, the position's date
// (when the query gives a real one) and time, speed, HDOP, altitude and geoid
// separation as the document wrote them (never worked out again), the
// position with at most seven decimals and a link to `openStreetMapSiteUrl`
// there, and a table of the satellites by system and number, where one
// without a place in the sky shows dashes for elevation and azimuth. Every
// text from the query is escaped; a missing or unreadable value shows as a
// dash, and an empty list as "no satellite data".
Answer SatelliteViewPage(const Query& query, std::string_view openStreetMapSiteUrl);

}  // namespace lorvane::web
