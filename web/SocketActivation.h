// A listening socket handed over by the service manager: systemd opens the
// site's port itself and starts lorvane-web on the first connection.
#pragma once

#include <optional>

namespace lorvane::web {

// The listening stream socket that this process was started with (the
// LISTEN_PID and LISTEN_FDS variables name this process and one socket or
// more, the first of them descriptor 3), or nullopt when it was started
// without one. The variables are taken away, so that no child sees them.
std::optional<int> ActivatedSocket() noexcept;

}  // namespace lorvane::web
