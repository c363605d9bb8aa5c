// What the window and lorvane-convert --open hand to the desktop once a
// document is written.
#pragma once

#include <string>
#include <string_view>

#include "options/ConversionOptions.h"

namespace lorvane::conversion {

// The folder that holds `documentPath`: the path up to and including its last
// separator, or "./" (the current folder, where a bare name is written) when
// it has none.
std::string DocumentFolder(std::string_view documentPath);

// The document itself, or its folder when StartGoogleEarthAfterConversion is
// off.
std::string OpenTarget(std::string_view documentPath, const options::ConversionOptions& options);

}  // namespace lorvane::conversion
