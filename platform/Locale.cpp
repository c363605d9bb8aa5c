/*
 * Caches the separator in a function-local static, initialized once thread-safely.
 */
#include "platform/Locale.h"

namespace lorvane::platform {

const std::string& DecimalSeparator() noexcept {
  static const std::string separator = ReadDecimalSeparator();
  return separator;
}

}  // namespace lorvane::platform
