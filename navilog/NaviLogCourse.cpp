#include "navilog/NaviLogCourse.h"

#include <string>

#include "kml/KmlLine.h"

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
  kml::WriteKmlLine(coordinates_, tuple);
  empty_ = false;
}

void CourseLine::CopyTo(kml::KmlTarget& target) const { coordinates_.CopyTo(target); }

}  // namespace lorvane::navilog
