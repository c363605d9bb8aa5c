// The two ways logs reach the window from outside: the program's parameters
// and files dropped onto it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::app {

// Shown once before the files of a drop of more than one item are converted.
// The line feed before the carriage return is the program's own.
inline constexpr std::string_view kMultipleFilesDroppedMessage =
    "More than one log file was dropped. Please start Google Earth. then continue.\n\r"
    "This guarantees, that all traces will be shown in Google Earth.";

// The log to convert at start: the one parameter, unchanged, when there is
// exactly one and it names an existing file. Nothing for no parameter, two or
// more, a folder or a missing file.
std::optional<std::string> StartLogFile(const std::vector<std::string>& parameters);

}  // namespace lorvane::app
