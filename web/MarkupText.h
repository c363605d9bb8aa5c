// Texts from a query on their way into the site's HTML and XML answers.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::web {

// Appends `text` so that it reads as the same characters in HTML or XML
// content and attribute values: '&', '<', '>', '"' and '\'' as entities;
// bytes that are not UTF-8 each as U+FFFD; control characters other than tab
// and line ends dropped, since XML forbids them.
void AppendMarkupEscaped(std::string& out, std::string_view text);

}  // namespace lorvane::web
