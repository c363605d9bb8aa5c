#include "web/SiteIcon.h"

#include <cstddef>
#include <string>

namespace lorvane::web {

// Written by the build from favicon.ico.
extern const unsigned char FaviconData[];
extern const std::size_t FaviconSize;

Answer SiteIcon() {
  // Tagged once: every tab of every visitor asks for the same bytes.
  static const Answer icon = KeptAnswer(
      kIconType, std::string(reinterpret_cast<const char*>(FaviconData), FaviconSize), kKeepAnHour);
  return icon;
}

}  // namespace lorvane::web
