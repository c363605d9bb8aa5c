// The statistics at the head of a document: how many positions, and the
// averages of their satellites and HDOP.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::nmea {

// What the statistics are worked out from.
struct PositionTotals {
  std::int64_t Count = 0;
  std::int64_t SatellitesUsedSum = 0;
  std::int64_t SatellitesSeenSum = 0;
  long double HdopSum = 0;
};

// The statistics text of the top folder's description: the count, the
// averages formatted with `decimalSeparator`, and the file name of
// `logPath` in its safe form; without positions, "no statistic available"
// in place of all but the header.
std::string StatisticsText(const PositionTotals& totals, std::string_view decimalSeparator,
                           std::string_view logPath);

}  // namespace lorvane::nmea
