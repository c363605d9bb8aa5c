#include "nmea/PictureAddresses.h"

#include "lorvane/WebAddresses.h"

namespace lorvane::nmea {

std::string PositionIconAddress(const options::ConversionOptions& options,
                                std::string_view iconName) {
  std::string address(options.SelfContainedDocument ? kArchivePictureFolder : kWebBaseUrl);
  address += iconName;
  return address;
}

std::string WaypointIconAddress(const options::ConversionOptions& options) {
  if (!options.SelfContainedDocument) return std::string(kTargetIconUrl);
  std::string address(kArchivePictureFolder);
  address += kWaypointIconName;
  return address;
}

}  // namespace lorvane::nmea
