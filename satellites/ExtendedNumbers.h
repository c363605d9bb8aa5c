// The common extended satellite numbers, where no two systems share a
// number: the one table of ranges that the reader moves numbers into and
// that the site reads the systems from.
#pragma once

#include <cstdint>

#include "satellites/SatelliteSystem.h"

namespace lorvane::satellites {

struct NumberRange {
  SatelliteSystem System;
  std::int32_t First;
  std::int32_t Last;
};

// GPS 1-32, SBAS 33-64 and 120-158, GLONASS 65-96, QZSS 193-202, Galileo
// 301-336, BeiDou 401-463, in ascending order. No two ranges overlap; NavIC
// has none.
inline constexpr NumberRange kExtendedRanges[] = {
    {SatelliteSystem::Gps, 1, 32},       {SatelliteSystem::Sbas, 33, 64},
    {SatelliteSystem::Glonass, 65, 96},  {SatelliteSystem::Sbas, 120, 158},
    {SatelliteSystem::Qzss, 193, 202},   {SatelliteSystem::Galileo, 301, 336},
    {SatelliteSystem::BeiDou, 401, 463},
};

// The system whose range holds `prn`; Other for a number in none of them.
SatelliteSystem SystemOfPrn(std::int32_t prn) noexcept;

// How many satellites `system` numbers from 1 on its own: the size of its one
// range (GPS 32, GLONASS 32, Galileo 36, BeiDou 63, QZSS 10). 0 for a system
// without a range, and for SBAS, whose satellites are written by their
// numbers in its two ranges.
std::int32_t OwnNumberingCount(SatelliteSystem system) noexcept;

// Satellite `ownNumber` of `system`, counted from 1, moved into the system's
// range (GLONASS 1 is 65). A number beyond OwnNumberingCount, below 1, or of
// a system without an own numbering stays as written.
std::int32_t MoveIntoExtendedRange(SatelliteSystem system, std::int32_t ownNumber) noexcept;

}  // namespace lorvane::satellites
