// A KML target that keeps every byte written to it, for reading in a test.
#pragma once

#include <string>
#include <string_view>

#include "kml/KmlTarget.h"

namespace lorvane::fakes {

// Trimmed, like the document, unless asked otherwise.
class RecordingTarget final : public kml::KmlTarget {
 public:
  explicit RecordingTarget(bool trimmed = true) : kml::KmlTarget(trimmed) {}
  void Append(std::string_view bytes) override { Bytes.append(bytes); }
  std::string Bytes;
};

}  // namespace lorvane::fakes
