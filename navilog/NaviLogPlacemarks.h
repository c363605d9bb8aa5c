// The placemarks of a navigation-log document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nmea/KmlSink.h"
#include "platform/IniFile.h"

namespace lorvane::navilog {

// Writes the folder "NaviLogPoint <entry>" of a drawn entry: the entry's
// pop-up, the raw point "OrgPoint" (`posPlain_merc`), the map-matched point
// "Matched Point" (`posMatched_merc`) and the "Connection" line between them.
// A missing position key stands for "0,0". Appends the matched point's
// "lon,lat,0 " to `course`. Throws ConversionError, before writing anything,
// when a position is there but cannot be read.
void WriteEntryFolder(nmea::KmlTarget& target, const platform::IniFile& log, std::int32_t entry,
                      std::string& course);

// Writes the course placemark "Verlauf": a line through the "lon,lat,0 "
// tuples of `course`; empty coordinates for an empty course.
void WriteCoursePlacemark(nmea::KmlTarget& target, std::string_view course);

}  // namespace lorvane::navilog
