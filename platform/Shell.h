// Handing a file, a folder or a web address to the desktop, which opens it
// with the program the user has chosen for that kind.
#pragma once

#include <string>
#include <vector>

namespace lorvane::platform {

// Hands `target` to the desktop and returns at once. Whether it could be
// opened is not reported: the desktop shows its own complaint, if any.
void OpenWithDesktop(const std::string& target) noexcept;

#ifndef _WIN32
// The program that opens targets with the desktop's default application.
inline constexpr const char* kDesktopOpener = "xdg-open";

// The argument vector that opens `target` with `opener`: the opener and the
// target. A target that begins with '-' is turned into an absolute path first,
// so that the opener cannot read it as one of its options.
std::vector<std::string> DesktopOpenCommand(const std::string& target,
                                            const std::string& opener = kDesktopOpener);

// Starts `opener` (looked up in PATH) on `target` in the background and
// returns at once; OpenWithDesktop with kDesktopOpener. The target is passed
// as one argument, never through a shell.
void OpenWithDesktop(const std::string& target, const std::string& opener) noexcept;
#endif

}  // namespace lorvane::platform
