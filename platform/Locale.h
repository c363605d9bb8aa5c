// The user's regional settings.
#pragma once

#include <string>

namespace lorvane::platform {

// The decimal separator of the user's regional settings ("." or "," as a
// rule), read now. Read without touching the process's global C locale; "."
// when the settings cannot be read.
std::string ReadDecimalSeparator() noexcept;

// ReadDecimalSeparator's answer at the first call, the same for the rest of
// the process. Conversions on several threads ask for it at once, and the C
// library's locale code must not run on two threads at the same time.
const std::string& DecimalSeparator() noexcept;

}  // namespace lorvane::platform
