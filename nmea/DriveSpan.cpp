#include "nmea/DriveSpan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kml/KmlEscaping.h"
#include "kml/NumberWriting.h"

namespace lorvane::nmea {
namespace {

constexpr double kMetresPerDegree = 111'320;
// A view straight down sees about as far across as it stands high; a little
// more keeps the ends of the drive off the window's edge.
constexpr double kRangePerMetreOfDrive = 1.5;
// A drive that stays on one spot is still seen from where a street shows.
constexpr double kShortestRange = 1000;

void AppendDegrees(std::string& out, double degrees) {
  // Six decimals are about ten centimetres: more than a view needs.
  kml::AppendFixed(out, degrees, 1, 6, ".");
}

}  // namespace

void DriveSpan::AddPlace(double longitude, double latitude) noexcept {
  if (!(longitude >= -180 && longitude <= 180 && latitude >= -90 && latitude <= 90)) return;
  if (!hasPlace_) {
    hasPlace_ = true;
    west_ = east_ = longitude;
    south_ = north_ = latitude;
    return;
  }
  west_ = std::min(west_, longitude);
  east_ = std::max(east_, longitude);
  south_ = std::min(south_, latitude);
  north_ = std::max(north_, latitude);
}

void DriveSpan::AddMoment(const Moment& moment, std::string_view stamp) {
  if (!first_ || moment < *first_) {
    first_ = moment;
    firstText_ = stamp;
  }
  if (!last_ || *last_ < moment) {
    last_ = moment;
    lastText_ = stamp;
  }
}

void DriveSpan::AppendView(std::string& out) const {
  if (!hasPlace_) return;
  out += "<LookAt>";
  if (first_) {
    out += "<gx:TimeSpan><begin>";
    kml::AppendXmlEscaped(out, firstText_);
    out += "</begin><end>";
    kml::AppendXmlEscaped(out, lastText_);
    out += "</end></gx:TimeSpan>";
  }
  const double latitude = (south_ + north_) / 2;
  const double height = (north_ - south_) * kMetresPerDegree;
  const double width =
      (east_ - west_) * kMetresPerDegree * std::cos(latitude * std::numbers::pi / 180);
  const double range = std::max(kShortestRange, kRangePerMetreOfDrive * std::max(width, height));
  out += "<longitude>";
  AppendDegrees(out, (west_ + east_) / 2);
  out += "</longitude><latitude>";
  AppendDegrees(out, latitude);
  out += "</latitude><range>";
  kml::AppendInteger(out, static_cast<std::int64_t>(std::round(range)));
  out += "</range></LookAt>";
}

}  // namespace lorvane::nmea
