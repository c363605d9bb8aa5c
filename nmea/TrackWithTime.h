// The third track, "Track with time": a gx:Track through every drawn
// position that has a time stamp, so that a viewer can replay the drive,
// with the position's values in data arrays along it, so that a viewer's
// elevation profile shows each of them along the drive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kml/KmlSection.h"
#include "kml/KmlTarget.h"
#include "options/ConversionOptions.h"

namespace lorvane::nmea {

// The values of one point of the track. Missing ones stay empty in the
// arrays.
struct TrackValues {
  double Speed = 0;  // in the unit the user chose
  std::optional<double> Hdop;
  std::int32_t SatellitesUsed = 0;
  std::int32_t SatellitesInView = 0;
  // The mean signal-to-noise ratio of the satellites used, in dB-Hz.
  std::optional<double> MeanSnrOfUsed;
};

// A gx:Track lists every time first, then every place, then each data array
// whole: seven streams filled point by point. Each is a section of its own
// that spills to a scratch file, so memory stays bounded at any log size.
class TrackWithTime {
 public:
  TrackWithTime();

  // Adds one point: `stamp` its time stamp, `coordinates` its place as
  // "longitude latitude height".
  void Add(std::string_view stamp, std::string_view coordinates, const TrackValues& values);

  // Appends the placemark to `document`: the track drawn as high above the
  // ground as the profile track, with the style of the tracks. Nothing when
  // no point was added.
  void CopyTo(kml::KmlTarget& document, const options::ConversionOptions& options) const;

  // Whether a point was added, and so CopyTo writes a placemark.
  bool HasPoints() const noexcept { return count_ > 0; }

 private:
  static constexpr std::size_t kArrayCount = 5;

  kml::KmlSection whens_;
  kml::KmlSection coordinates_;
  std::array<kml::KmlSection, kArrayCount> arrays_;
  std::int64_t count_ = 0;
  std::string text_;  // reused from point to point
};

// Writes the Schema that declares the track's data arrays, with the names
// that a viewer shows: the speed in the unit of `options`, HDOP, satellites
// used and in view, mean signal. Its place is the top Document.
void WriteTrackSchema(kml::KmlTarget& document, const options::ConversionOptions& options);

}  // namespace lorvane::nmea
