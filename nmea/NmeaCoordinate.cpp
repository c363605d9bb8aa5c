#include "nmea/NmeaCoordinate.h"

#include "kml/NumberWriting.h"
#include "lognumbers/NumberReading.h"

namespace lorvane::nmea {

void NmeaCoordToDegrees(std::string_view hemisphere, std::string& coordinate) {
  // The minutes are the two digits before the point and what follows; all
  // before them is degrees. Without a point, or with too few digits before
  // it, the whole text is minutes.
  const std::size_t point = coordinate.find('.');
  const std::size_t degreesLength = (point == std::string::npos || point < 3) ? 0 : point - 2;
  const std::string_view text(coordinate);
  const std::string_view degreesText = text.substr(0, degreesLength);
  const std::string_view minutesText = text.substr(degreesLength);

  double value = lognumbers::ParseDecimal(minutesText) / 60.0;
  if (!degreesText.empty()) {
    if (const auto degrees = lognumbers::ParseInteger(degreesText)) value += *degrees;
  }
  if (hemisphere == "S" || hemisphere == "W") value = -value;
  coordinate.clear();
  kml::AppendFormattedNumber(coordinate, value);
}

}  // namespace lorvane::nmea
