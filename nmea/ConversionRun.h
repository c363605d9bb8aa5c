// The reading side of one conversion of an NMEA log: what the sentence
// handlers work on.
#pragma once

#include <cstdint>
#include <string>

#include "kml/KmlTarget.h"
#include "nmea/PositionRecord.h"
#include "nmea/PositionSink.h"
#include "nmea/SentenceCensus.h"
#include "nmea/SignalGroups.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// The sentence being handled, the position being gathered and the counts of
// what was handed on. It lives for the reading of one log and borrows the two
// places its results go to, which must outlive it: `Positions` takes every
// finished position, `WaypointsSection` the waypoint placemarks, written at
// once.
struct ConversionRun {
  ConversionRun(const options::ConversionOptions& options, PositionSink& positions,
                kml::KmlTarget& waypointsSection) noexcept
      : Options(options), Positions(positions), WaypointsSection(waypointsSection) {}
  ConversionRun(const ConversionRun&) = delete;
  ConversionRun& operator=(const ConversionRun&) = delete;

  const options::ConversionOptions& Options;
  PositionSink& Positions;
  kml::KmlTarget& WaypointsSection;

  std::string SentenceText;
  // How many bytes of the log have been read, up to the end of SentenceText.
  std::uint64_t LogBytesRead = 0;
  PositionRecord Record;
  // When every talker is read: what each system's groups of each signal
  // reported, from which Record's satellite table is built.
  SignalGroups SatelliteSignals;

  // Positions handed on so far (written or on their way), and waypoint
  // sentences seen.
  std::int32_t PositionCount = 0;
  std::int32_t WaypointCount = 0;

  // What was seen of position sentences, for telling why there were none.
  SentenceCensus Census;

  // Where the time of every RMC and GGA sentence is built; its room is kept
  // from sentence to sentence.
  std::string EpochTime;
};

// Finishes the position in run.Record: hands a copy to run.Positions, marked
// with how far through the log it lies, and counts it.
void HandOverPosition(ConversionRun& run);

}  // namespace lorvane::nmea
