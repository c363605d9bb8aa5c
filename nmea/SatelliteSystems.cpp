#include "nmea/SatelliteSystems.h"

#include "platform/AsciiText.h"
#include "satellites/ExtendedNumbers.h"

namespace lorvane::nmea {

SatelliteSystem SystemOfTalker(char first, char second) noexcept {
  const char a = platform::UpperAscii(first);
  const char b = platform::UpperAscii(second);
  if (a == 'G') {
    switch (b) {
      case 'P':
        return SatelliteSystem::Gps;
      case 'L':
        return SatelliteSystem::Glonass;
      case 'A':
        return SatelliteSystem::Galileo;
      case 'B':
        return SatelliteSystem::BeiDou;
      case 'Q':
        return SatelliteSystem::Qzss;
      case 'I':
        return SatelliteSystem::NavIc;
      case 'N':
        return SatelliteSystem::Several;
      default:
        return SatelliteSystem::Other;
    }
  }
  if (a == 'B' && b == 'D') return SatelliteSystem::BeiDou;
  if (a == 'Q' && b == 'Z') return SatelliteSystem::Qzss;
  return SatelliteSystem::Other;
}

std::optional<SatelliteSystem> SystemOfId(std::int32_t id) noexcept {
  switch (id) {
    case 1:
      return SatelliteSystem::Gps;
    case 2:
      return SatelliteSystem::Glonass;
    case 3:
      return SatelliteSystem::Galileo;
    case 4:
      return SatelliteSystem::BeiDou;
    case 5:
      return SatelliteSystem::Qzss;
    case 6:
      return SatelliteSystem::NavIc;
    default:
      return std::nullopt;
  }
}

std::int32_t ExtendedSatelliteNumber(SatelliteSystem system, std::int32_t number) noexcept {
  // Some BeiDou receivers count their satellites from 201 instead of 1.
  constexpr std::int32_t kBeiDouOffsetOfSomeReceivers = 200;
  if (system == SatelliteSystem::BeiDou && number > kBeiDouOffsetOfSomeReceivers &&
      number <= kBeiDouOffsetOfSomeReceivers + satellites::OwnNumberingCount(system)) {
    number -= kBeiDouOffsetOfSomeReceivers;
  }
  return satellites::MoveIntoExtendedRange(system, number);
}

}  // namespace lorvane::nmea
