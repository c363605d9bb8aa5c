// Realistic NMEA logs of any length, for the sample, the benchmarks and tests.
#pragma once

#include <cstdint>
#include <ostream>

namespace lorvane::bench {

struct GeneratorSettings {
  std::uint64_t Epochs = 600;
  std::uint64_t Seed = 1;
  // Roughly one in this many seconds has no fix; 0 for none.
  std::uint32_t NoFixEvery = 90;
  // One waypoint every this many seconds; 0 for none.
  std::uint32_t WaypointEvery = 300;
  // One junk line (text without '$', binary noise) every this many seconds;
  // 0 for none.
  std::uint32_t JunkEvery = 400;
};

// Writes a drive of `settings.Epochs` seconds at 1 Hz: per second an RMC,
// GGA and GSA sentence and a group of GSV sentences, with valid checksums and
// CRLF line ends. The same settings always give the same bytes.
void GenerateNmeaLog(const GeneratorSettings& settings, std::ostream& out);

}  // namespace lorvane::bench
