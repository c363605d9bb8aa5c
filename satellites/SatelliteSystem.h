// The satellite systems that the reader and the site tell apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lorvane::satellites {

// SBAS satellites come with the GPS ones in a receiver's sentences, and have
// numbers of their own in the extended ranges. Several and Other are no
// systems: Several stands for a talker that mixes systems ($GN), Other for a
// talker that names none of them ($IN and the like) and for a number that
// lies in no system's range.
enum class SatelliteSystem : std::uint8_t {
  Gps,
  Sbas,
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

}  // namespace lorvane::satellites
