#include "nmea/SignalGroups.h"

#include <algorithm>

namespace lorvane::nmea {
namespace {

// One more report of a satellite that the table holds: the satellite is
// one, however many signals report it.
void Merge(SatelliteEntry& entry, const SatelliteEntry& satellite) {
  entry.Elevation = satellite.Elevation;
  entry.Azimuth = satellite.Azimuth;
  entry.Snr = std::max(entry.Snr, satellite.Snr);
}

// Adds one report to the table.
void Join(std::vector<SatelliteEntry>& table, const SatelliteEntry& satellite) {
  const auto same = std::find_if(table.begin(), table.end(), [&](const SatelliteEntry& entry) {
    return entry.System == satellite.System && entry.Prn == satellite.Prn;
  });
  if (same == table.end()) {
    table.push_back(satellite);
  } else {
    Merge(*same, satellite);
  }
}

std::uint64_t SatelliteKey(const SatelliteEntry& satellite) noexcept {
  return static_cast<std::uint64_t>(satellite.System) << 32 |
         static_cast<std::uint32_t>(satellite.Prn);
}

// Spreads the keys of one system's consecutive numbers over the slots.
std::size_t SlotOf(std::uint64_t key, std::size_t mask) noexcept {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

void SignalGroups::StartGroup(SatelliteSystem system, std::int32_t signal,
                              std::vector<SatelliteEntry>& table) {
  std::erase_if(reports_, [&](const SignalReport& report) {
    return report.Satellite.System == system && report.Signal == signal;
  });
  // The reports stand in the order they came, so the last one of each
  // satellite gives its position again. Several groups start every epoch,
  // each over every report: a satellite's place is looked up, not searched.
  table.clear();
  std::size_t slots = 64;
  while (slots < 2 * reports_.size()) slots *= 2;
  if (places_.size() < slots || ++generation_ == 0) {
    places_.assign(std::max(slots, places_.size()), TablePlace{});
    generation_ = 1;
  }
  const std::size_t mask = places_.size() - 1;
  for (const SignalReport& report : reports_) {
    const std::uint64_t key = SatelliteKey(report.Satellite);
    std::size_t slot = SlotOf(key, mask);
    while (places_[slot].Generation == generation_ && places_[slot].Satellite != key)
      slot = (slot + 1) & mask;
    TablePlace& place = places_[slot];
    if (place.Generation == generation_) {
      Merge(table[place.Index], report.Satellite);
    } else {
      place = {key, generation_, static_cast<std::uint32_t>(table.size())};
      table.push_back(report.Satellite);
    }
  }
}

void SignalGroups::Report(const SatelliteEntry& satellite, std::int32_t signal,
                          std::vector<SatelliteEntry>& table, std::size_t limit) {
  if (reports_.size() >= limit) return;
  reports_.push_back({satellite, signal});
  Join(table, satellite);
}

}  // namespace lorvane::nmea
