#include "app/WebSiteText.h"

#include <string_view>

#include "lorvane/WebAddresses.h"

namespace lorvane::app {
namespace {

// Whether the documents link to a site on this computer, which lorvane-web
// serves, rather than to a hosted copy that a packager chose.
constexpr bool SiteIsLocal(std::string_view baseUrl) noexcept {
  return baseUrl.starts_with("http://127.0.0.1") || baseUrl.starts_with("http://localhost") ||
         baseUrl.starts_with("http://[::1]");
}

}  // namespace

std::string WebSiteText() {
  std::string text =
      "The position icons, the pop-ups' satellite pictures and pages, and the "
      "OpenStreetMap layer of Lorvane's documents come from a web site at ";
  text += kWebBaseUrl;
  text +=
      ". Without it the documents still show their positions and tracks, with empty "
      "icons and pop-ups.";
#ifdef _WIN32
  if (SiteIsLocal(kWebBaseUrl)) text += "\n\nLorvane for Windows does not run that site itself.";
#else
  if (SiteIsLocal(kWebBaseUrl)) {
    text +=
        "\n\nLorvane's own program lorvane-web serves it on this computer: it answers this "
        "computer only, and starts when a viewer first asks.\n\nTo turn it off:\n"
        "  systemctl --user disable --now lorvane-web.socket\n"
        "To turn it on again:\n"
        "  systemctl --user enable --now lorvane-web.socket";
  }
#endif
  return text;
}

}  // namespace lorvane::app
