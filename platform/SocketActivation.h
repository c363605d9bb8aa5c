// A listening socket handed over by the service manager: systemd opens a
// service's port itself and starts the service on the first connection.
#pragma once

#include <optional>

namespace lorvane::platform {

// The listening stream socket that this process was started with (the
// LISTEN_PID and LISTEN_FDS variables name this process and one socket or
// more, the first of them descriptor 3), or nullopt when it was started
// without one. The variables are taken away, so that no child sees them.
// The socket is closed in programs that this process starts.
std::optional<int> ActivatedSocket() noexcept;

}  // namespace lorvane::platform
