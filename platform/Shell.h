// Handing a file, a folder or a web address to the desktop, which opens it
// with the program the user has chosen for that kind.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace lorvane::platform {

// How handing a target to the desktop went, as far as this program can tell.
enum class OpenResult {
  Opened,      // the opener took it: it ended well, or still runs with it
  NotStarted,  // no opener could be started
  Refused,     // the opener ended with a failure: nothing here opens the target
};

// How long the opener is given to end. One that hands the target to the
// running desktop ends at once; one that runs the viewer itself may not end
// for hours, and is taken to have opened the target.
inline constexpr std::chrono::milliseconds kOpenerWait{2000};

// Hands `target` to the desktop and tells how that went, waiting at most
// `wait` for the opener to end. Nothing the opener prints reaches this
// program's output.
OpenResult OpenWithDesktop(const std::string& target,
                           std::chrono::milliseconds wait = kOpenerWait) noexcept;

#ifndef _WIN32
// The program that opens targets with the desktop's default application.
inline constexpr const char* kDesktopOpener = "xdg-open";

// The argument vector that opens `target` with `opener`: the opener and the
// target. A target that begins with '-' is turned into an absolute path first,
// so that the opener cannot read it as one of its options.
std::vector<std::string> DesktopOpenCommand(const std::string& target,
                                            const std::string& opener = kDesktopOpener);

// OpenWithDesktop with `opener` (looked up in PATH) in place of
// kDesktopOpener. The target is passed as one argument, never through a
// shell; the opener's standard input, output and error are /dev/null.
OpenResult OpenWithDesktop(const std::string& target, const std::string& opener,
                           std::chrono::milliseconds wait = kOpenerWait) noexcept;
#endif

}  // namespace lorvane::platform
