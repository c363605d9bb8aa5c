// The look that the site's pages share: one style sheet, inline in each page
// so that a page needs no second request and works when saved.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::web {

// Appends the head of an HTML5 page up to and including "<body><main>":
// UTF-8, sized for phones, the shared style sheet, `title` (escaped) and the
// tab icon. `siteFolder` is the site's folder relative to the page ("" for a
// page in it), so that the icon's link survives a proxy that moves the site.
void AppendPageHead(std::string& out, std::string_view title, std::string_view siteFolder);

// Appends "</main></body></html>".
void AppendPageTail(std::string& out);

}  // namespace lorvane::web
