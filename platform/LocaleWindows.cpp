// The user's regional settings on Windows.
#include "platform/Locale.h"

#include <windows.h>

namespace lorvane::platform {

std::string ReadDecimalSeparator() noexcept {
  try {
    // The user may set up to three characters; the number writers use one,
    // the first, as the Windows number formatting of old did.
    char separator[4] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) == 0) {
      return ".";
    }
    // A character of the ANSI code page beyond ASCII would not be UTF-8 in
    // the document.
    const auto code = static_cast<unsigned char>(separator[0]);
    if (code <= 0x20 || code >= 0x7F) return ".";
    return std::string(1, separator[0]);
  } catch (...) {
    return ".";
  }
}

}  // namespace lorvane::platform
