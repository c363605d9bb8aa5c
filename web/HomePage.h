// The home page: what Lorvane does, how to use it, and where to read on.
#pragma once

#include <string_view>

#include "web/Answer.h"

namespace lorvane::web {

struct HomePageLinks {
  // The site's folder (icons, satellite view, README) relative to the page:
  // "lorvane/" for the page at the root, "" for the page in the folder.
  // Relative links keep working behind a proxy that moves the site.
  std::string_view Folder;
  // Where the source code is published; empty when this build knows no
  // such place, and the page then points to the README.
  std::string_view SourceUrl;
  std::string_view Version;
};

Answer HomePage(const HomePageLinks& links);

}  // namespace lorvane::web
