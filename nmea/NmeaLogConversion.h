// Converting an NMEA log into a KML document.
#pragma once

#include <string>

#include "kml/WrittenDocument.h"
#include "nmea/ConversionProgress.h"
#include "options/ConversionOptions.h"
#include "util/MailTools.h"

namespace lorvane::nmea {

// Converts the log at `logPath` into a KML document at the place that
// GetWritableFileName gives for `logPath` + ".kml", and returns the number of
// positions finished and the document's path. Returns 0 and no path without
// creating anything when no regular file `logPath` exists; a count of 0 also
// when the log yields no position (the document is written all the same).
// Reports progress after every sentence. Throws platform::ConversionError
// when the log cannot be read or the document cannot be written (and what
// running out of memory throws); then no document is left behind and an
// earlier one of that name stays as it was.
kml::WrittenDocument ConvertNmeaLog(
    const std::string& logPath, const options::ConversionOptions& options,
    const ProgressCallback& progress = {},
    const util::PlacementSystem& placement = util::SystemPlacement());

}  // namespace lorvane::nmea
