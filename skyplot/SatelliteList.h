// The satellites of one position as a document hands them to the site: the
// "Sat" parameter, five comma-terminated whole numbers per satellite
// ("used,prn,elevation,azimuth,snr,").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "satellites/ExtendedNumbers.h"

namespace lorvane::skyplot {

// A satellite's system is told by its number in the common extended ranges:
// SystemOfPrn gives GPS, SBAS, GLONASS, QZSS, Galileo, BeiDou or Other.
using satellites::SatelliteSystem;
using satellites::SystemOfPrn;

// "GPS", "SBAS", "GLONASS", "QZSS", "Galileo", "BeiDou", "NavIC"; "other"
// for the rest.
std::string_view SystemName(SatelliteSystem system) noexcept;

struct SkySatellite {
  bool Used = false;
  int Prn = 0;
  int Elevation = 0;  // degrees above the horizon, as the receiver reported it
  int Azimuth = 0;    // degrees clockwise from north
  int Snr = 0;        // dB-Hz; 0 when the receiver hears nothing
};

// Whether the receiver gave the satellite a place in the sky: elevation 0 to
// 90 and azimuth 0 to 360 degrees, but not both 0, which is what receivers
// send (or an empty field reads as) for a satellite whose place they do
// not know yet.
bool HasPlaceInTheSky(const SkySatellite& satellite) noexcept;

// A list never holds more satellites than this; a longer one is cut here.
inline constexpr std::size_t kMaxSatellites = 64;

// "1,5,45,120,38,0,12,10,300,0," -> two satellites. Each group is five whole
// numbers (the first 0 or 1); a group that is not ends the list there, so a
// stranger's text gives at most the satellites before it. The final comma
// may be missing. At most kMaxSatellites are kept.
std::vector<SkySatellite> ReadSatelliteList(std::string_view text);

// The order in which tables list satellites: by system, in the order the
// systems are declared (GPS, SBAS, GLONASS, Galileo, BeiDou, QZSS, NavIC,
// other), then by number. A receiver lists them in whatever order its
// sentences came.
std::vector<SkySatellite> InTableOrder(std::vector<SkySatellite> satellites);

// The list as the documents write it; reading it back gives `satellites`.
// Two queries that draw the same picture have the same canonical text.
std::string SatelliteListText(const std::vector<SkySatellite>& satellites);

}  // namespace lorvane::skyplot
