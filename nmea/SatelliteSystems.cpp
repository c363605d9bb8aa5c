#include "nmea/SatelliteSystems.h"

#include "platform/AsciiText.h"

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
  switch (system) {
    case SatelliteSystem::Glonass:
      return number >= 1 && number <= 32 ? number + 64 : number;
    case SatelliteSystem::Galileo:
      return number >= 1 && number <= 36 ? number + 300 : number;
    case SatelliteSystem::BeiDou:
      if (number >= 1 && number <= 63) return number + 400;
      return number >= 201 && number <= 263 ? number + 200 : number;
    case SatelliteSystem::Qzss:
      return number >= 1 && number <= 10 ? number + 192 : number;
    default:
      return number;
  }
}

}  // namespace lorvane::nmea
