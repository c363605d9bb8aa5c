// Positions of a navigation log: spherical Mercator metres on a sphere of
// radius 6371000 m, as the device writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace lorvane::navilog {

// The sphere the device projects onto (not the 6378137 m of web maps).
inline constexpr double kEarthRadiusMetres = 6371000;

// Longitude and latitude in degrees of the point `x` metres east and `y`
// metres north: x * (180 / (pi * R)) and (atan(exp(y / R)) / pi - 0.25) * 360,
// evaluated in exactly that order, because any other order (or the textbook
// 2 * atan(e^(y/R)) - pi/2) changes the fifteenth significant digit that the
// documents show.
std::pair<double, double> MercatorToLonLat(double x, double y) noexcept;

// Reads a position text "x,y": x is the text before the first ',', y all of
// the text after it, each a whole number by ParseInteger. nullopt when either
// cannot be read, also for a text without ',' (its x is then empty).
std::optional<std::pair<std::int32_t, std::int32_t>> ParseMercatorPosition(
    std::string_view text) noexcept;

}  // namespace lorvane::navilog
