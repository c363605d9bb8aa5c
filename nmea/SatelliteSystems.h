// Telling the satellite systems apart: which system a talker or a system id
// names, and the numbers that keep satellites of different systems apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lorvane::nmea {

// The systems whose satellites a sentence can list. SBAS satellites come
// with the GPS ones. Several stands for a talker that mixes systems ($GN)
// and Other for one that names none of them ($IN and the like).
enum class SatelliteSystem : std::uint8_t {
  Gps,
  Glonass,
  Galileo,
  BeiDou,
  Qzss,
  NavIc,
  Several,
  Other,
};

// Other is the last system.
inline constexpr std::size_t kSatelliteSystemCount =
    static_cast<std::size_t>(SatelliteSystem::Other) + 1;

// The system of a two-letter talker, any letter case: GP GPS, GL GLONASS,
// GA Galileo, GB and BD BeiDou, GQ and QZ QZSS, GI NavIC, GN several.
SatelliteSystem SystemOfTalker(char first, char second) noexcept;

// The system that the system id field of NMEA 4.10 and later names (1 GPS,
// 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC); nullopt for any other.
std::optional<SatelliteSystem> SystemOfId(std::int32_t id) noexcept;

// The satellite's number in the common extended ranges, where no two
// systems share a number: GPS 1-32 and SBAS 33-64 and 120-158 as written,
// GLONASS 65-96, QZSS 193-202, Galileo 301-336, BeiDou 401-463. A number
// that its system's receivers write in a range of GPS numbers (GLONASS 1-32,
// Galileo 1-36, BeiDou 1-63, QZSS 1-10) is moved there, as is the BeiDou
// range 201-263 of some receivers; every other number, and every number of
// several or other systems, stays as written.
std::int32_t ExtendedSatelliteNumber(SatelliteSystem system, std::int32_t number) noexcept;

}  // namespace lorvane::nmea
