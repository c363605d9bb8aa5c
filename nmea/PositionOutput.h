// The writing side of the positions of one conversion.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kml/KmlSection.h"
#include "nmea/DriveSpan.h"
#include "nmea/PopupSkyPlot.h"
#include "nmea/Statistics.h"
#include "nmea/TrackWithTime.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// Everything a finished position is written into, the positions section
// and the two tracks, and the counts and sums that the statistics are worked
// out from. One thread at a time writes through it.
struct PositionOutput {
  PositionOutput(const options::ConversionOptions& options, std::string decimalSeparator)
      : Options(options), DecimalSeparator(std::move(decimalSeparator)) {
    if (options.TimeStamps) TimedTrack = std::make_unique<TrackWithTime>();
  }
  PositionOutput(const PositionOutput&) = delete;
  PositionOutput& operator=(const PositionOutput&) = delete;

  const options::ConversionOptions& Options;
  // The decimal separator of the user's regional settings, read once.
  const std::string DecimalSeparator;

  kml::KmlSection PositionsSection{true};
  // The blank after each coordinate tuple separates the tuples, so the
  // tracks are not trimmed.
  kml::KmlSection PlainTrackSection{false};
  kml::KmlSection ProfileTrackSection{false};
  // With TimeStamps only: the track with time, and where and when the drawn
  // positions lie, for the view over the whole drive.
  std::unique_ptr<TrackWithTime> TimedTrack;
  // The time of the track's last point.
  std::optional<Moment> LastTrackMoment;
  DriveSpan Drive;
  // Whether a position placemark, and so its icon, was written.
  bool PositionIconShown = false;
  // With SelfContainedDocument: the sky plot and the satellites that each
  // pop-up shows itself.
  PopupSkyPlot SkyPlot;

  std::int32_t PositionCount = 0;
  // Of them, the positions that had a fix, drawn or not.
  std::int32_t PositionsWithFix = 0;
  // The position placemarks written: positions without coordinates, and
  // those the options leave out, have none.
  std::int64_t PlacemarksWritten = 0;
  // Wider than the counts they add up, so that no log can make them wrap.
  std::int64_t SatellitesUsedSum = 0;
  std::int64_t SatellitesSeenSum = 0;
  long double HdopSum = 0;
  // How many bytes of the log had been read when the last position written
  // was finished: how far through the log the positions reach.
  std::uint64_t LogBytesReached = 0;

  // Buffers reused from position to position: a log holds hundreds of
  // thousands of positions, and their room settles after the first few.
  std::string PlacemarkText;
  std::string CoordinatesText;  // the icon's "longitude,latitude,elevation"
  std::string SatelliteList;
  std::string TimeStampText;  // "YYYY-MM-DDThh:mm:ssZ", empty without one
  std::string TrackCoordinates;

  PositionTotals Totals() const noexcept {
    return {PositionCount, SatellitesUsedSum, SatellitesSeenSum, HdopSum};
  }
};

}  // namespace lorvane::nmea
