// Converting an NMEA log into a KML document.
#pragma once

#include <string>

#include "kml/WrittenDocument.h"
#include "nmea/ConversionProgress.h"
#include "nmea/SentenceCensus.h"
#include "options/ConversionOptions.h"
#include "placement/OutputPlacement.h"

namespace lorvane::nmea {

// The document written and what was seen of position sentences on the way.
struct NmeaConversion : kml::WrittenDocument {
  SentenceCensus Census;
  // Set when AllSatelliteSystems was off and the log held RMC and GGA
  // sentences of other talkers only (Census.OtherTalkerTags): it was read
  // with every talker instead.
  bool AllSystemsRead = false;
};

// Converts the log at `logPath` into a KML document at the place that
// GetWritableFileName gives for `logPath` + ".kml", and returns the number of
// positions finished, the document's path and what was seen of position
// sentences. With AllSatelliteSystems off, a log that holds no RMC or GGA
// sentence of the GP talker but those of other talkers is read a second
// time with every talker, and only that reading's document is written.
// Returns 0 and no path without
// creating anything when no regular file `logPath` exists; a count of 0 also
// when the log yields no position (the document is written all the same).
// Reports progress after every sentence. Throws platform::ConversionError
// when the log cannot be read or the document cannot be written (and what
// running out of memory throws); then no document is left behind and an
// earlier one of that name stays as it was.
NmeaConversion ConvertNmeaLog(
    const std::string& logPath, const options::ConversionOptions& options,
    const ProgressCallback& progress = {},
    const placement::PlacementSystem& placement = placement::SystemPlacement());

}  // namespace lorvane::nmea
