#include "navilog/Mercator.h"

#include <cmath>
#include <numbers>

#include "lognumbers/NumberReading.h"

namespace lorvane::navilog {

std::pair<double, double> MercatorToLonLat(double x, double y) noexcept {
  constexpr double pi = std::numbers::pi;
  const double longitude = x * (180 / (pi * kEarthRadiusMetres));
  const double latitude = (std::atan(std::exp(y / kEarthRadiusMetres)) / pi - 0.25) * 360;
  return {longitude, latitude};
}

std::optional<std::pair<std::int32_t, std::int32_t>> ParseMercatorPosition(
    std::string_view text) noexcept {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = lognumbers::ParseInteger(text.substr(0, comma));
  const auto y = lognumbers::ParseInteger(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

}  // namespace lorvane::navilog
