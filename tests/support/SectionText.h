// Reading back what a conversion wrote into a section.
#pragma once

#include <string>

#include "fakes/RecordingTarget.h"
#include "kml/KmlSection.h"

namespace lorvane::support {

// Every byte of `section`, from its first.
inline std::string SectionText(const kml::KmlSection& section) {
  fakes::RecordingTarget copy(false);
  section.CopyTo(copy);
  return copy.Bytes;
}

}  // namespace lorvane::support
