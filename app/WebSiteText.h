// What the Help menu says about the web site behind the documents.
#pragma once

#include <string>

namespace lorvane::app {

// What the site gives the documents, where it is, and how the user turns it
// off and on again where this system runs it.
std::string WebSiteText();

}  // namespace lorvane::app
