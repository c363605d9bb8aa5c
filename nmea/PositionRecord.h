// What the sentences of one epoch (one UTC second) say about a position.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace lorvane::nmea {

// One satellite of a $GPGSV group; an empty or unreadable value is 0.
struct SatelliteEntry {
  std::int32_t Prn = 0;
  std::int32_t Elevation = 0;
  std::int32_t Azimuth = 0;
  std::int32_t Snr = 0;
};

inline constexpr std::size_t kSatelliteTableSize = 36;

// Most values are kept as the texts that the receiver wrote; the placemark
// writer reads them as numbers when it writes them.
struct PositionRecord {
  // Set back at every change of epoch. The coordinates are signed degrees,
  // or, while CoordinatesRaw, the receiver's ddmm.mmmm with their hemispheres
  // (see ResolveCoordinates).
  std::string Longitude = "0";
  std::string Latitude = "0";
  std::string LongitudeHemisphere;
  std::string LatitudeHemisphere;
  bool CoordinatesRaw = false;
  std::string Time = "00:00:00";
  std::string SpeedKnots = "0";
  std::string Altitude = "0";
  std::string GeoidSeparation = "0";
  std::string SatellitesInView = "3";
  std::string RecordSets;

  // How many bytes of the log had been read when the position was handed
  // over to be written: how far through the log it lies.
  std::uint64_t LogBytesRead = 0;

  // Whether a time-bearing sentence has opened an epoch in this run. Kept
  // apart from the time text so that an epoch at 00:00:00 is its own.
  bool EpochOpen = false;

  // Carried over from epoch to epoch: a receiver that skips a sentence kind
  // for a second keeps showing what it last reported.
  std::int32_t SatellitesUsed = 0;
  std::string Hdop;
  std::array<SatelliteEntry, kSatelliteTableSize> SatelliteTable{};
  std::int32_t SatelliteCount = 0;
  std::bitset<256> UsedPrnSet;
};

// Sets the per-epoch fields back to their reset values; the carried-over
// fields and EpochOpen stay.
void ResetPositionRecord(PositionRecord& record);

// Turns raw coordinates into signed degrees; does nothing when they are
// degrees already. The sentence handlers only keep the receiver's texts, so
// that the conversion costs the thread that writes the position and not the
// one that reads the log.
void ResolveCoordinates(PositionRecord& record);

}  // namespace lorvane::nmea
