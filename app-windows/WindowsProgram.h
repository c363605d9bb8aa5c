// The window program on Windows: from the system's start to the end of the
// message loop.
#pragma once

#include <windows.h>

namespace lorvane::winapp {

// Runs the window on the program's command line until the window is closed
// or the command-line log has been converted; returns the exit code, 0.
int RunLorvane(HINSTANCE instance, int showCommand);

}  // namespace lorvane::winapp
