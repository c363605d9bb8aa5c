#include "nmea/SignalGroups.h"

#include <algorithm>

namespace lorvane::nmea {
namespace {

// Adds one report to the table: the satellite is one, however many signals
// report it.
void Join(std::vector<SatelliteEntry>& table, const SatelliteEntry& satellite) {
  const auto same = std::find_if(table.begin(), table.end(), [&](const SatelliteEntry& entry) {
    return entry.System == satellite.System && entry.Prn == satellite.Prn;
  });
  if (same == table.end()) {
    table.push_back(satellite);
    return;
  }
  same->Elevation = satellite.Elevation;
  same->Azimuth = satellite.Azimuth;
  same->Snr = std::max(same->Snr, satellite.Snr);
}

}  // namespace

void SignalGroups::StartGroup(SatelliteSystem system, std::int32_t signal,
                              std::vector<SatelliteEntry>& table) {
  std::erase_if(reports_, [&](const SignalReport& report) {
    return report.Satellite.System == system && report.Signal == signal;
  });
  // The reports stand in the order they came, so the last one of each
  // satellite gives its position again.
  table.clear();
  for (const SignalReport& report : reports_) Join(table, report.Satellite);
}

void SignalGroups::Report(const SatelliteEntry& satellite, std::int32_t signal,
                          std::vector<SatelliteEntry>& table, std::size_t limit) {
  if (reports_.size() >= limit) return;
  reports_.push_back({satellite, signal});
  Join(table, satellite);
}

}  // namespace lorvane::nmea
