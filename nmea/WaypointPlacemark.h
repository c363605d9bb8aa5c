// Waypoints that a receiver stored in its log ($GPWPL).
#pragma once

#include "nmea/ConversionRun.h"

namespace lorvane::nmea {

// Counts the sentence, then writes one waypoint placemark into
// WaypointsSection: a target icon, a view straight down and the point. Never
// fails on bad input: missing fields give an empty name at 0,0.
void HandleWpl(ConversionRun& run);

}  // namespace lorvane::nmea
