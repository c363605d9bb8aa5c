// One conversion of an NMEA log into a KML document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "nmea/ConversionProgress.h"
#include "nmea/KmlSink.h"
#include "nmea/PositionRecord.h"
#include "options/ConversionOptions.h"
#include "util/MailTools.h"

namespace lorvane::nmea {

class PositionPipeline;

// Buffers reused from sentence to sentence and from position to position, so
// that their room settles after the first few. They belong to the run, not
// to a thread: some C++ runtimes free a thread's storage before the
// destructors of its thread_local objects have run.
struct ConversionScratch {
  std::string EpochTime;
  std::string PlacemarkText;
  std::string SatelliteList;
};

// The whole state of one conversion. It lives for one call of ConvertNmeaLog;
// nothing of it reaches the next run.
struct ConversionRun {
  ConversionRun(const options::ConversionOptions& options, std::string decimalSeparator);

  const options::ConversionOptions& Options;
  // The decimal separator of the user's regional settings, read once.
  std::string DecimalSeparator;

  std::unique_ptr<KmlDocument> Document;
  KmlSection PositionsSection{true};
  KmlSection PlainTrackSection{false};
  KmlSection ProfileTrackSection{false};
  KmlSection WaypointsSection{true};

  std::string SentenceText;
  // How many bytes of the log have been read, up to the end of SentenceText.
  std::uint64_t LogBytesRead = 0;
  PositionRecord Record;
  mutable ConversionScratch Scratch;

  // Where finished positions go when another thread writes them (see
  // PositionPipeline); without one they are written at once.
  PositionPipeline* Pipeline = nullptr;

  std::int32_t PositionCount = 0;
  std::int32_t WaypointCount = 0;
  // Wider than the counts they add up, so that no log can make them wrap.
  std::int64_t SatellitesUsedSum = 0;
  std::int64_t SatellitesSeenSum = 0;
  long double HdopSum = 0;
};

// Converts the log at `logPath` into a KML document at the place that
// GetWritableFileName gives for `logPath` + ".kml", and returns the number of
// positions finished. Returns 0 without creating anything when no regular
// file `logPath` exists; also 0 when the log yields no position (the document
// is written all the same). Throws ConversionError when the log cannot be
// read or the document cannot be written; then no document is left behind and
// an earlier one of that name stays as it was.
std::int32_t ConvertNmeaLog(const std::string& logPath, const options::ConversionOptions& options,
                            const ProgressCallback& progress = {},
                            const util::PlacementSystem& placement = util::SystemPlacement());

// What the statistics are worked out from.
struct PositionTotals {
  std::int64_t Count = 0;
  std::int64_t SatellitesUsedSum = 0;
  std::int64_t SatellitesSeenSum = 0;
  long double HdopSum = 0;
};

// The statistics text of the top folder's description for the run's counts.
std::string StatisticsText(const ConversionRun& run, std::string_view logPath);
std::string StatisticsText(const PositionTotals& totals, std::string_view decimalSeparator,
                           std::string_view logPath);

}  // namespace lorvane::nmea
