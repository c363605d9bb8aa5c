// What the Help menu's about box says.
#pragma once

#include <string>

namespace lorvane::app {

// The program's name and version, what it does, and where its home page is.
std::string AboutText();

}  // namespace lorvane::app
