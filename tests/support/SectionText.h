// Reading back what a conversion wrote into a section.
#pragma once

#include <string>

#include "nmea/KmlSink.h"

namespace lorvane::support {

// Every byte of `section`, from its first.
inline std::string SectionText(const nmea::KmlSection& section) {
  class Collector final : public nmea::KmlTarget {
   public:
    Collector() : KmlTarget(false) {}
    void Append(std::string_view bytes) override { text.append(bytes); }
    std::string text;
  } collector;
  section.CopyTo(collector);
  return collector.text;
}

}  // namespace lorvane::support
