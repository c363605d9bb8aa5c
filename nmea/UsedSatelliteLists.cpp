#include "nmea/UsedSatelliteLists.h"

#include "satellites/ExtendedNumbers.h"

namespace lorvane::nmea {
namespace {

// The system whose satellites a GSA sentence lists: the one it names, else
// (a $GN sentence before NMEA 4.10) the one whose range holds its first
// satellite. Other for an empty list of no named system.
SatelliteSystem SystemOfUsedList(SatelliteSystem named, const UsedList& list) noexcept {
  if (named != SatelliteSystem::Several && named != SatelliteSystem::Other) return named;
  return list.Count > 0 ? satellites::SystemOfPrn(list.Numbers[0]) : SatelliteSystem::Other;
}

// Whether the list of `system` begins the fix's set anew: a receiver faster
// than 1 Hz sends the lists of several fixes within one second, and a
// system that already reported in the epoch reports again for a new fix, so
// that the lists of the fixes merged into one second never add up. A list
// whose satellites are all new to the set is not a new fix's but the rest
// of one longer than twelve slots.
bool BeginsNewFixList(const PositionRecord& record, SatelliteSystem system,
                      const UsedList& list) noexcept {
  if (system == SatelliteSystem::Other ||
      (record.UsedSystemsOfThisEpoch & SystemBit(system)) == 0) {
    return false;
  }
  if (list.Count == 0) return true;
  for (std::size_t i = 0; i < list.Count; ++i) {
    const std::int32_t prn = list.Numbers[i];
    if (prn >= 0 && static_cast<std::size_t>(prn) < kUsedPrnSetSize &&
        record.UsedPrnSet[static_cast<std::size_t>(prn)]) {
      return true;
    }
  }
  return false;
}

}  // namespace

void AddUsedNumbers(PositionRecord& record, const UsedList& list, std::int32_t largest) noexcept {
  record.SatellitesUsed += static_cast<std::int32_t>(list.Count);
  for (std::size_t i = 0; i < list.Count; ++i) {
    const std::int32_t prn = list.Numbers[i];
    if (prn >= 0 && prn <= largest) record.UsedPrnSet[static_cast<std::size_t>(prn)] = true;
  }
}

void AddUsedList(PositionRecord& record, SatelliteSystem named, const UsedList& list) noexcept {
  const SatelliteSystem system = SystemOfUsedList(named, list);
  if (!record.UsedSetOfThisEpoch || BeginsNewFixList(record, system, list)) {
    record.UsedPrnSet.reset();
    record.SatellitesUsed = 0;
    record.UsedSystemsOfThisEpoch = 0;
  }
  record.UsedSetOfThisEpoch = true;
  if (system != SatelliteSystem::Other) record.UsedSystemsOfThisEpoch |= SystemBit(system);
  AddUsedNumbers(record, list, static_cast<std::int32_t>(kUsedPrnSetSize) - 1);
}

}  // namespace lorvane::nmea
