#include "skyplot/SatelliteList.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "skyplot/WholeNumber.h"

namespace lorvane::skyplot {
namespace {

// Cuts the text up to the next ',' off `rest`; at the end of the text the
// field is what is left (a list whose final comma was lost).
std::string_view TakeField(std::string_view& rest) noexcept {
  const std::size_t comma = rest.find(',');
  const std::string_view field = rest.substr(0, comma);
  rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  return field;
}

std::optional<SkySatellite> TakeSatellite(std::string_view& rest) noexcept {
  std::array<std::int32_t, 5> numbers{};
  for (auto& number : numbers) {
    if (rest.empty()) return std::nullopt;
    const auto value = ReadWholeNumber(TakeField(rest));
    if (!value) return std::nullopt;
    number = *value;
  }
  if (numbers[0] != 0 && numbers[0] != 1) return std::nullopt;
  return SkySatellite{numbers[0] == 1, numbers[1], numbers[2], numbers[3], numbers[4]};
}

void AppendNumber(std::string& out, int value) {
  AppendWholeNumber(out, value);
  out += ',';
}

}  // namespace

std::string_view SystemName(SatelliteSystem system) noexcept {
  switch (system) {
    case SatelliteSystem::Gps:
      return "GPS";
    case SatelliteSystem::Sbas:
      return "SBAS";
    case SatelliteSystem::Glonass:
      return "GLONASS";
    case SatelliteSystem::Qzss:
      return "QZSS";
    case SatelliteSystem::Galileo:
      return "Galileo";
    case SatelliteSystem::BeiDou:
      return "BeiDou";
    case SatelliteSystem::NavIc:
      return "NavIC";
    case SatelliteSystem::Several:
    case SatelliteSystem::Other:
      break;
  }
  return "other";
}

bool HasPlaceInTheSky(const SkySatellite& satellite) noexcept {
  if (satellite.Elevation == 0 && satellite.Azimuth == 0) return false;
  return satellite.Elevation >= 0 && satellite.Elevation <= 90 && satellite.Azimuth >= 0 &&
         satellite.Azimuth <= 360;
}

std::vector<SkySatellite> ReadSatelliteList(std::string_view text) {
  std::vector<SkySatellite> satellites;
  while (satellites.size() < kMaxSatellites) {
    const auto satellite = TakeSatellite(text);
    if (!satellite) break;
    satellites.push_back(*satellite);
  }
  return satellites;
}

std::vector<SkySatellite> InTableOrder(std::vector<SkySatellite> satellites) {
  std::stable_sort(
      satellites.begin(), satellites.end(), [](const SkySatellite& a, const SkySatellite& b) {
        return std::pair(SystemOfPrn(a.Prn), a.Prn) < std::pair(SystemOfPrn(b.Prn), b.Prn);
      });
  return satellites;
}

std::string SatelliteListText(const std::vector<SkySatellite>& satellites) {
  std::string text;
  for (const auto& satellite : satellites) {
    text += satellite.Used ? "1," : "0,";
    AppendNumber(text, satellite.Prn);
    AppendNumber(text, satellite.Elevation);
    AppendNumber(text, satellite.Azimuth);
    AppendNumber(text, satellite.Snr);
  }
  return text;
}

}  // namespace lorvane::skyplot
