// How many files, sockets included, the process may hold open at once. A
// server that keeps thousands of connections needs more than the soft limit
// that a login shell or a service manager starts it with.
#pragma once

#include <cstddef>

namespace lorvane::platform {

// Raises the process's limit of open files to the highest that the system
// allows it (the hard limit), and returns the limit now in force. A limit
// that cannot be raised is returned as it stands.
std::size_t RaiseOpenFileLimit() noexcept;

}  // namespace lorvane::platform
