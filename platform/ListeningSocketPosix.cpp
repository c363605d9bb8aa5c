// Listening sockets on POSIX systems.
#include "platform/ListeningSocket.h"

#include <sys/socket.h>

namespace lorvane::platform {

void AllowQuickRebinding(int socket) noexcept {
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void WidenListeningQueue(int socket) noexcept {
  // Listening again on a bound socket only changes its queue.
  ::listen(socket, SOMAXCONN);
}

}  // namespace lorvane::platform
