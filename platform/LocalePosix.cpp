// The user's regional settings on POSIX systems.
#include "platform/Locale.h"

#include <locale>

namespace lorvane::platform {

std::string ReadDecimalSeparator() noexcept {
  try {
    // A locale object of its own reads the user's settings from the
    // environment; the process's global locale stays the classic one, which
    // the number writers rely on.
    const std::locale user("");
    const char separator = std::use_facet<std::numpunct<char>>(user).decimal_point();
    // A separator that needs more than one byte (U+066B in some locales)
    // reaches numpunct<char> as its first byte only, which would leave a
    // broken UTF-8 sequence in the document.
    const auto code = static_cast<unsigned char>(separator);
    if (code <= 0x20 || code >= 0x7F) return ".";
    return std::string(1, separator);
  } catch (...) {
    return ".";
  }
}

}  // namespace lorvane::platform
