// The GSV groups of every system and signal, when every talker is read. A
// receiver of several frequencies (NMEA 4.11) sends one group per system and
// signal, the signal id after the last satellite: the satellite table shows
// each satellite once, with its strongest signal-to-noise ratio and the
// position that was reported last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nmea/PositionRecord.h"

namespace lorvane::nmea {

// The signal of a group without a signal id (before NMEA 4.11, or an empty
// field).
inline constexpr std::int32_t kNoSignalId = -1;

class SignalGroups {
 public:
  // A group's message 1: what the group of `system` and `signal` reported
  // before is forgotten, the other groups' satellites stay, and `table` is
  // built anew from them.
  void StartGroup(SatelliteSystem system, std::int32_t signal, std::vector<SatelliteEntry>& table);

  // One satellite of the group of `satellite.System` and `signal`: joins
  // the entry of the same system and number in `table`, or becomes a new
  // one at its end. Beyond `limit` reports in all (a group whose message 1
  // was lost repeats itself), it is dropped.
  void Report(const SatelliteEntry& satellite, std::int32_t signal,
              std::vector<SatelliteEntry>& table, std::size_t limit);

 private:
  struct SignalReport {
    SatelliteEntry Satellite;
    std::int32_t Signal = kNoSignalId;
  };

  std::vector<SignalReport> reports_;

  // Where each satellite stands in the table while a group's message 1
  // rebuilds it: one look-up per report instead of a search of the table.
  // A slot counts in the rebuild whose generation it was written in.
  struct TablePlace {
    std::uint64_t Satellite = 0;  // the system above the number
    std::uint32_t Generation = 0;
    std::uint32_t Index = 0;
  };
  std::vector<TablePlace> places_;
  std::uint32_t generation_ = 0;
};

}  // namespace lorvane::nmea
