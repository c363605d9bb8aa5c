// The one writer of KML text: every text of a document passes through it.
#pragma once

#include <string_view>

#include "kml/KmlTarget.h"

namespace lorvane::kml {

// Appends `text` to `target`; for trimmed targets every leading and trailing
// character of code 32 or less is dropped first. Adds no line end. A text
// that is empty after trimming appends nothing. Texts of any length are
// written whole.
void WriteKmlLine(KmlTarget& target, std::string_view text);

}  // namespace lorvane::kml
