// Counting what an NMEA log's document shows, read back with libxml2.
#pragma once

#include <string_view>

namespace lorvane::robustness {

struct DocumentPlacemarks {
  bool wellFormed = false;
  int positions = 0;  // placemarks in the "Positions" folder
  int waypoints = 0;  // placemarks in the "Waypoints" folder
  int tracks = 0;     // placemarks directly in the top folder
};

// The placemarks of an NMEA log's document; all 0 and not well-formed when
// the document does not parse.
DocumentPlacemarks CountPlacemarks(std::string_view document);

}  // namespace lorvane::robustness
