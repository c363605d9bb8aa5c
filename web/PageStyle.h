// The look that the site's pages share: one style sheet, inline in each page
// so that a page needs no second request and works when saved.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::web {

// Appends the head of an HTML5 page up to and including "<body><main>":
// UTF-8, sized for phones, the shared style sheet, and `title` (escaped).
void AppendPageHead(std::string& out, std::string_view title);

// Appends "</main></body></html>".
void AppendPageTail(std::string& out);

}  // namespace lorvane::web
