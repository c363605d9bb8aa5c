// The user's regional settings.
#pragma once

#include <string>

namespace lorvane::platform {

// The decimal separator of the user's regional settings ("." or "," as a
// rule). Read without touching the process's global C locale; "." when the
// settings cannot be read.
std::string DecimalSeparator() noexcept;

}  // namespace lorvane::platform
