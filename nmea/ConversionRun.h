// The reading side of one conversion of an NMEA log: what the sentence
// handlers work on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kml/KmlTarget.h"
#include "nmea/PositionRecord.h"
#include "nmea/PositionSink.h"
#include "nmea/SentenceCensus.h"
#include "nmea/SignalGroups.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// Which sentences make the positions of a reading.
enum class PositionSentences : std::uint8_t {
  RmcGga,  // RMC and GGA, as receivers write them
  Gll,     // GLL, with a VTG's speed: for a log that holds no RMC and no GGA
};

// The date of an RMC sentence that the reading passes over (of a talker not
// read), and the time of its fix: it dates the epoch of that time.
struct WaitingDate {
  std::string Time;
  CalendarDate Date;
};

// The sentence being handled, the position being gathered and the counts of
// what was handed on. It lives for the reading of one log and borrows the two
// places its results go to, which must outlive it: `Positions` takes every
// finished position, `WaypointsSection` the waypoint placemarks, written at
// once.
struct ConversionRun {
  ConversionRun(const options::ConversionOptions& options, PositionSink& positions,
                kml::KmlTarget& waypointsSection,
                PositionSentences source = PositionSentences::RmcGga) noexcept
      : Options(options),
        Positions(positions),
        WaypointsSection(waypointsSection),
        Source(source) {}
  ConversionRun(const ConversionRun&) = delete;
  ConversionRun& operator=(const ConversionRun&) = delete;

  const options::ConversionOptions& Options;
  PositionSink& Positions;
  kml::KmlTarget& WaypointsSection;
  const PositionSentences Source;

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

  // With TimeStamps: the date of another talker's RMC sentence whose epoch
  // has not opened yet (see nmea/UnreadRmcDates.h).
  std::optional<WaitingDate> Waiting;

  // With SubSecondPositions: the epochs before Record that are still open,
  // so that a sentence of a fix that comes a few fixes late still joins its
  // epoch (see SwitchEpoch).
  std::vector<PositionRecord> HeldEpochs;
  // The time of the held epoch handed over last, in nanoseconds of the day.
  std::uint64_t LastHandedTime = 0;
};

// Finishes the position in run.Record: hands a copy to run.Positions, marked
// with how far through the log it lies, and counts it.
void HandOverPosition(ConversionRun& run);

// How many epochs are held open besides the current one.
inline constexpr std::size_t kHeldEpochs = 8;

// With SubSecondPositions, a time other than run.Record's: receivers faster
// than 1 Hz may send the sentences of a few fixes out of order, so an epoch
// stays open until kHeldEpochs newer ones have come. A `time` of a held
// epoch makes it the current one again; a new time opens a new epoch, and
// the held epoch that comes first in time is then handed over when more
// than kHeldEpochs are held. `time` is taken (swapped out).
void SwitchEpoch(ConversionRun& run, std::string& time);

// At the end of the log: hands over the held epochs and the current one,
// in the order of their times.
void HandOverHeldEpochs(ConversionRun& run);

}  // namespace lorvane::nmea
