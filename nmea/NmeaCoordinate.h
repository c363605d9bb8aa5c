// The coordinates of a sentence: degrees and minutes with a hemisphere.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::nmea {

// Replaces an NMEA coordinate (ddmm.mmmm or dddmm.mmmm) by signed decimal
// degrees written by FormatNumber. An unreadable degrees or minutes part is
// left out; "S" and "W" (exactly) negate. Never fails on bad input.
void NmeaCoordToDegrees(std::string_view hemisphere, std::string& coordinate);

}  // namespace lorvane::nmea
