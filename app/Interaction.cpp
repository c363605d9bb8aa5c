/*
 * Passes the target to the platform's desktop opener and reports nothing back.
 */
#include "app/Interaction.h"

#include "platform/Shell.h"

namespace lorvane::app {

void PlatformShell::Open(const std::string& target) { platform::OpenWithDesktop(target); }

}  // namespace lorvane::app
