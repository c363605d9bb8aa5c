// What the sentences of one epoch (one UTC second) say about a position.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "nmea/SatelliteSystems.h"
#include "nmea/TimeStamps.h"

namespace lorvane::nmea {

// One satellite of a $GPGSV group; an empty or unreadable value is 0.
struct SatelliteEntry {
  std::int32_t Prn = 0;
  std::int32_t Elevation = 0;
  std::int32_t Azimuth = 0;
  std::int32_t Snr = 0;
  // The system whose group listed it, when every talker is read.
  SatelliteSystem System = SatelliteSystem::Gps;
};

// A system's bit in a set of systems.
constexpr std::uint16_t SystemBit(SatelliteSystem system) noexcept {
  return static_cast<std::uint16_t>(1u << static_cast<unsigned>(system));
}

// How many satellites the table holds: of the GP talker alone, and of every
// system when all are read.
inline constexpr std::size_t kSatelliteTableSize = 36;
inline constexpr std::size_t kAllSystemsSatelliteTableSize = 128;

// The satellite numbers that the set of those used can hold: the extended
// numbers of every system. Of the GP talker alone only 0 to 255 are kept.
inline constexpr std::size_t kUsedPrnSetSize = 512;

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

  // When every talker is read: whether a GSA sentence of this epoch has
  // begun the set of satellites used, the systems whose lists are in that
  // set (SystemBit), and the satellites in view of each system's latest
  // group of this epoch (-1 for none). Set back with the epoch.
  bool UsedSetOfThisEpoch = false;
  std::uint16_t UsedSystemsOfThisEpoch = 0;
  std::array<std::int32_t, kSatelliteSystemCount> InViewOfSystem;

  // Carried over from epoch to epoch: a receiver that skips a sentence kind
  // for a second keeps showing what it last reported.
  std::int32_t SatellitesUsed = 0;
  std::string Hdop;
  // The satellites of the latest groups, SatelliteCount of them. Only what
  // is used is held, so that a copy of the record costs no more.
  std::vector<SatelliteEntry> SatelliteTable;
  std::int32_t SatelliteCount = 0;
  std::bitset<kUsedPrnSetSize> UsedPrnSet;
  // The date of the latest RMC sentence that had one, read only for time
  // stamps: an epoch without an RMC sentence of its own, or with a broken
  // date, has the day of the one before it. Unknown before the first.
  CalendarDate Date;

  PositionRecord() { InViewOfSystem.fill(-1); }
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
