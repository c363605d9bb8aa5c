// The placemarks of a navigation-log document.
#pragma once

#include <cstdint>

#include "kml/KmlTarget.h"
#include "navilog/NaviLogCourse.h"
#include "platform/IniFile.h"

namespace lorvane::navilog {

// Writes the folder "NaviLogPoint <entry>" of a drawn entry: the entry's
// pop-up, the raw point "OrgPoint" (`posPlain_merc`), the map-matched point
// "Matched Point" (`posMatched_merc`) and the "Connection" line between them.
// A missing position key stands for "0,0". Adds the matched point to
// `course`. Throws ConversionError, before writing anything, when a position
// is there but cannot be read.
void WriteEntryFolder(kml::KmlTarget& target, const platform::IniFile& log, std::int32_t entry,
                      CourseLine& course);

// The placemarks of an entry's folder: the two points and their line.
inline constexpr std::int64_t kPlacemarksPerEntry = 3;

// Writes the course placemark "Verlauf": a line through the points of
// `course`; empty coordinates for a course without points.
void WriteCoursePlacemark(kml::KmlTarget& target, const CourseLine& course);

}  // namespace lorvane::navilog
