// Telling the satellite systems apart: which system a talker or a system id
// names, and the numbers that keep satellites of different systems apart.
#pragma once

#include <cstdint>
#include <optional>

#include "satellites/SatelliteSystem.h"

namespace lorvane::nmea {

// The systems whose satellites a sentence can list; a talker never names
// SBAS, whose satellites come with the GPS ones.
using satellites::kSatelliteSystemCount;
using satellites::SatelliteSystem;

// The system of a two-letter talker, any letter case: GP GPS, GL GLONASS,
// GA Galileo, GB and BD BeiDou, GQ and QZ QZSS, GI NavIC, GN several.
SatelliteSystem SystemOfTalker(char first, char second) noexcept;

// The system that the system id field of NMEA 4.10 and later names (1 GPS,
// 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC); nullopt for any other.
std::optional<SatelliteSystem> SystemOfId(std::int32_t id) noexcept;

// The satellite's number in the common extended ranges (see
// satellites/ExtendedNumbers.h), where no two systems share a number. A
// number that its system's receivers write in a range of GPS numbers
// (GLONASS 1-32, Galileo 1-36, BeiDou 1-63, QZSS 1-10) is moved there, as is
// the BeiDou range 201-263 of some receivers; every other number, and every
// number of GPS, of several or of other systems, stays as written.
std::int32_t ExtendedSatelliteNumber(SatelliteSystem system, std::int32_t number) noexcept;

}  // namespace lorvane::nmea
