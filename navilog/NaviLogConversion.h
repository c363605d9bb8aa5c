// Turning a navigation device's log into a KML document.
//
// The log is an INI file with one section per logged moment, "entry_1",
// "entry_2", ... without gaps. Each holds the raw GPS position and the
// position matched onto the road map, both in spherical Mercator metres, and
// the routing state of that moment.
#pragma once

#include <cstdint>
#include <string>

#include "kml/WrittenDocument.h"
#include "placement/OutputPlacement.h"

namespace lorvane::navilog {

// Converts the log at `logPath` into a document at the log path with ".kml"
// appended, placed by GetWritableFileName. Entries are read from "entry_1" on
// for as long as the next one has a `context` key whose value is not "XXX";
// an entry whose `context` reads as the whole number 1 is drawn (a folder with
// its raw point, matched point and the connection between them). After the
// last entry one course placemark "Verlauf" runs through the matched points
// of all drawn entries. Returns the number of entries read and the
// document's path. A log without entries (a missing log reads as one) gives
// 0 and no document: an earlier one of that name stays as it was.
//
// Throws platform::ConversionError when a position of a drawn entry cannot be read or
// the document cannot be written; the document is put in place only when it
// is complete, so a failure leaves an earlier document of that name as it was.
kml::WrittenDocument ConvertNaviLog(
    const std::string& logPath,
    const placement::PlacementSystem& placement = placement::SystemPlacement());

}  // namespace lorvane::navilog
