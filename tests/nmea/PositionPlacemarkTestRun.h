// Running the position writer on one record and reading back what it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nmea/PositionOutput.h"
#include "nmea/PositionPlacemark.h"
#include "nmea/PositionRecord.h"
#include "options/ConversionOptions.h"
#include "support/SectionText.h"

namespace lorvane::nmea::placemark_test {

using support::SectionText;

// The sections and counters of a fresh run after one flush.
struct Flushed {
  std::string positions;
  std::string plainTrack;
  std::string profileTrack;
  std::int32_t positionCount = 0;
  std::int64_t satellitesUsedSum = 0;
  std::int64_t satellitesSeenSum = 0;
  long double hdopSum = 0;

  // The description element, or an empty text when there is none.
  std::string Description() const {
    const std::size_t start = positions.find("<description>");
    if (start == std::string::npos) return {};
    constexpr std::string_view kEnd = "</description>";
    return positions.substr(start, positions.find(kEnd, start) + kEnd.size() - start);
  }
};

inline Flushed ReadBack(const PositionOutput& output) {
  return {SectionText(output.PositionsSection),
          SectionText(output.PlainTrackSection),
          SectionText(output.ProfileTrackSection),
          output.PositionCount,
          output.SatellitesUsedSum,
          output.SatellitesSeenSum,
          output.HdopSum};
}

// What a fresh output holds after writing `record`.
inline Flushed Flush(PositionRecord record, const options::ConversionOptions& options = {},
                     std::string decimalSeparator = ".") {
  PositionOutput output(options, std::move(decimalSeparator));
  WritePositionPlacemark(output, record);
  return ReadBack(output);
}

// An ordinary position with a fix, not at a whole minute, without satellites
// in its table: each test changes what it is about.
inline PositionRecord OrdinaryFix() {
  PositionRecord record;
  record.Longitude = "11.5166666666667";
  record.Latitude = "48.1173";
  record.Time = "12:34:05";
  record.SpeedKnots = "0";
  record.Altitude = "545.4";
  record.GeoidSeparation = "46.9";
  record.SatellitesInView = "8";
  record.RecordSets = "RMC GGA ";
  record.EpochOpen = true;
  record.SatellitesUsed = 7;
  record.Hdop = "0.9";
  return record;
}

// Options with every pop-up row off except `row` (none for nullptr).
inline options::ConversionOptions OnlyPopupRow(bool options::ConversionOptions::*row) {
  options::ConversionOptions options;
  options.IconInfo_Time = false;
  options.IconInfo_Speed = false;
  options.IconInfo_Height = false;
  options.IconInfo_NumberOfSatellites = false;
  options.IconInfo_HDOP = false;
  options.IconInfo_PositionOfSatellites = false;
  options.IconInfo_AvailableRecordSets = false;
  if (row != nullptr) options.*row = true;
  return options;
}

inline bool Contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

}  // namespace lorvane::nmea::placemark_test
