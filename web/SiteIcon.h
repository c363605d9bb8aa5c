// The icon that browsers show in a tab of the site: the program's own icon,
// carried inside the program.
#pragma once

#include <string_view>

#include "web/Answer.h"

namespace lorvane::web {

inline constexpr std::string_view kIconType = "image/x-icon";
// Its name in the site's folder and at the root, where browsers ask for it
// unasked.
inline constexpr std::string_view kSiteIconName = "favicon.ico";

// The icon (an ICO of 16, 32 and 48 pixels), kept by caches as long as the
// position icons.
Answer SiteIcon();

}  // namespace lorvane::web
