// The course of a navigation log: the line through the matched points of its
// drawn entries.
#pragma once

#include <string_view>

#include "kml/KmlSection.h"
#include "kml/KmlTarget.h"

namespace lorvane::navilog {

// The coordinates of the course, gathered while the entries are written and
// copied into the document after the last one. They are held in a section
// that moves to a scratch file past its memory limit, because the course
// grows with every drawn entry. The "lon,lat,0" tuples are separated by one
// blank, with none after the last: the text as the document shows it.
class CourseLine {
 public:
  // Adds the point after the ones added so far; throws ConversionError when
  // the scratch file cannot be written.
  void Add(std::string_view longitude, std::string_view latitude);

  // Appends the coordinates, nothing for a course without points, to
  // `target`; throws ConversionError.
  void CopyTo(kml::KmlTarget& target) const;

 private:
  // Untrimmed: its texts are pieces of one line of the document.
  kml::KmlSection coordinates_{false};
  bool empty_ = true;
};

}  // namespace lorvane::navilog
