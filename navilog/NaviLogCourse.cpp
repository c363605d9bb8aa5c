#include "navilog/NaviLogCourse.h"

#include <string>

namespace lorvane::navilog {

// The blank goes before every tuple but the first, not after each: the copy
// lands in the document untrimmed, and the document never shows a blank after
// the last tuple.
void CourseLine::Add(std::string_view longitude, std::string_view latitude) {
  std::string tuple;
  if (!empty_) tuple += ' ';
  tuple += longitude;
  tuple += ',';
  tuple += latitude;
  tuple += ",0";
  nmea::WriteKmlLine(coordinates_, tuple);
  empty_ = false;
}

void CourseLine::CopyTo(nmea::KmlTarget& target) const { coordinates_.CopyTo(target); }

}  // namespace lorvane::navilog
