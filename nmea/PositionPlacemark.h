// Turning one finished position into its placemark and its two track points.
#pragma once

#include <string_view>

#include "nmea/PositionOutput.h"
#include "nmea/PositionRecord.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// Writes `record` (a finished epoch) as a placemark into PositionsSection
// (when it has a fix, or no-fix positions are shown as waypoints) and as one
// point of each track (when it has a fix, or no-fix positions are shown in
// the traces), and adds to the counters and sums of `output`. A position
// whose coordinates both read 0 is drawn nowhere, whatever the options say;
// it is counted, and its values stay out of the sums. Of the record
// only its coordinates change, from the receiver's texts to degrees.
// Unreadable numbers never stop it; an error while the placemark is written
// closes it with "</Placemark>" and is passed on.
void WritePositionPlacemark(PositionOutput& output, PositionRecord& record);

// The units of the pop-up table, as the user chose them.
std::string_view SpeedUnitLabel(const options::ConversionOptions& options) noexcept;
double DisplaySpeed(const options::ConversionOptions& options, double speedKmh) noexcept;
std::string_view HeightUnitLabel(const options::ConversionOptions& options) noexcept;
double DisplayHeight(const options::ConversionOptions& options, double altitude,
                     double separation) noexcept;
std::string_view GeoidNote(double separation) noexcept;

}  // namespace lorvane::nmea
