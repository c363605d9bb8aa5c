// A KML target that keeps what is written to it, for reading in a test.
#pragma once

#include <string>
#include <string_view>

#include "nmea/KmlSink.h"

namespace lorvane::navilog {

// A trimmed target, like the document, that keeps every appended text.
class RecordingTarget final : public nmea::KmlTarget {
 public:
  RecordingTarget() : nmea::KmlTarget(true) {}
  void Append(std::string_view bytes) override { Bytes.append(bytes); }
  std::string Bytes;
};

}  // namespace lorvane::navilog
