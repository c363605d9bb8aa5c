// Turning one finished position into its placemark and its two track points.
#pragma once

#include <string_view>

#include "nmea/ConversionRun.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// Writes run.Record (a finished epoch) as a placemark into PositionsSection
// (when it has a fix, or no-fix positions are shown as waypoints) and as one
// point of each track (when it has a fix, or no-fix positions are shown in
// the traces), and adds to the run's counters and sums. Leaves the record
// unchanged. Unreadable numbers never stop it; an error while the placemark
// is written closes it with "</Placemark>" and is passed on.
void WritePositionPlacemark(ConversionRun& run);

// The units of the pop-up table, as the user chose them.
std::string_view SpeedUnitLabel(const options::ConversionOptions& options) noexcept;
double DisplaySpeed(const options::ConversionOptions& options, double speedKmh) noexcept;
std::string_view HeightUnitLabel(const options::ConversionOptions& options) noexcept;
double DisplayHeight(const options::ConversionOptions& options, double altitude,
                     double separation) noexcept;
std::string_view GeoidNote(double separation) noexcept;

}  // namespace lorvane::nmea
