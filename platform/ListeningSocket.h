// Settings of a server's listening stream socket (a plain descriptor, as
// any server library hands it out).
#pragma once

namespace lorvane::platform {

// Lets the socket be bound to a port whose earlier connections are still
// closing, so that a restarted server listens at once. Only that: a port
// that another socket listens on stays refused (no SO_REUSEPORT, which
// would let a second server share it and take half of its requests).
void AllowQuickRebinding(int socket) noexcept;

// Gives a socket that listens already the longest queue of new connections
// that the system allows. A short queue drops a burst of new connections,
// whose clients then wait a second before they try again.
void WidenListeningQueue(int socket) noexcept;

}  // namespace lorvane::platform
