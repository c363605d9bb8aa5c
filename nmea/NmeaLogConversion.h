// Converting an NMEA log into a KML document.
#pragma once

#include <cstdint>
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
  // Set when the log held no RMC and no GGA sentence of any talker but GLL
  // sentences: its positions were read from them.
  bool GllRead = false;
  // How many of the positions had a fix (both coordinates other than 0).
  std::int32_t PositionsWithFix = 0;
};

// Converts the log at `logPath` into a KML document at the place that
// GetWritableFileName gives for `logPath` + ".kml", and returns the number of
// positions finished, the document's path and what was seen of position
// sentences. With AllSatelliteSystems off, a log that holds no RMC or GGA
// sentence of the GP talker but those of other talkers is read a second
// time with every talker, and only that reading's document is written. A
// log without any RMC or GGA sentence but with GLL sentences is read a
// second time from them (and with every talker when none of them is of
// the GP talker). Returns 0 and no path without creating anything when no
// regular file `logPath` exists, and also when the log yields no position:
// then no document is written, and an earlier one stays as it was.
// Reports progress after every sentence. Throws platform::ConversionError
// when the log cannot be read or the document cannot be written (and what
// running out of memory throws); then no document is left behind and an
// earlier one of that name stays as it was.
NmeaConversion ConvertNmeaLog(
    const std::string& logPath, const options::ConversionOptions& options,
    const ProgressCallback& progress = {},
    const placement::PlacementSystem& placement = placement::SystemPlacement());

}  // namespace lorvane::nmea
