// Stream connections on POSIX systems: non-blocking calls, and poll for the
// waits, so that no call outlives its deadline.
#include "platform/StreamConnection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace lorvane::platform {
namespace {

using Clock = StreamConnection::Clock;

// Time left for poll in milliseconds, never negative (a past deadline gives 0, so poll returns at
// once) and at most 60000, which keeps a far deadline inside an int; 90 s left gives 60000.
int MillisecondsUntil(Clock::time_point deadline) noexcept {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits until `events` can happen on `socket` or `deadline` has passed; a
// signal that interrupts the wait does not end it.
bool WaitFor(int socket, short events, Clock::time_point deadline) noexcept {
  pollfd wanted{socket, events, 0};
  int ready = 0;
  // The time left is computed again on each call, so a wait that a signal interrupts resumes with
  // what remains, not the whole span.
  do {
    ready = ::poll(&wanted, 1, MillisecondsUntil(deadline));
  } while (ready < 0 && errno == EINTR);
  // A timeout gives 0 and a failed poll -1, both false; a socket with an error or a hang-up counts
  // as ready, so the recv or send that follows reports it.
  return ready > 0;
}

std::optional<SocketAddress> AddressOf(int socket, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  auto* const generic = reinterpret_cast<sockaddr*>(&address);
  const int got =
      peer ? ::getpeername(socket, generic, &length) : ::getsockname(socket, generic, &length);
  char host[NI_MAXHOST] = "";
  char service[NI_MAXSERV] = "";
  // Numeric flags turn the address and port into digits without any name lookup.
  if (got != 0 || ::getnameinfo(generic, length, host, sizeof host, service, sizeof service,
                                NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return std::nullopt;
  }
  // The port as getnameinfo wrote it, in digits.
  return SocketAddress{host, std::atoi(service)};
}

}  // namespace

StreamConnection::~StreamConnection() {
  ::shutdown(socket_, SHUT_RDWR);
  ::close(socket_);
}

bool StreamConnection::WaitReadable(Clock::time_point deadline) const noexcept {
  return WaitFor(socket_, POLLIN, deadline);
}

Received StreamConnection::ReceiveBefore(std::span<char> buffer,
                                         Clock::time_point deadline) noexcept {
  while (true) {
    // MSG_DONTWAIT keeps this call from blocking even when the socket itself blocks; waiting
    // happens only in WaitFor below.
    const ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got > 0) return {Received::Status::Bytes, static_cast<std::size_t>(got)};
    if (got == 0) return {Received::Status::End, 0};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return {Received::Status::Failed, 0};
    // Once data or the stream's end can be read, the loop reads again.
    if (!WaitFor(socket_, POLLIN, deadline)) return {Received::Status::TimedOut, 0};
  }
}

bool StreamConnection::SendAllBefore(std::string_view bytes, Clock::time_point deadline) noexcept {
  while (!bytes.empty()) {
    // A partial send only shortens `bytes`: of 10000 bytes, 4096 sent leaves 5904 for the next
    // round.
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(socket_, POLLOUT, deadline)) return false;
    } else {
      // A send of 0 bytes or any other error counts as a failed connection.
      return false;
    }
  }
  return true;
}

std::optional<SocketAddress> StreamConnection::PeerAddress() const {
  return AddressOf(socket_, true);
}

std::optional<SocketAddress> StreamConnection::LocalAddress() const {
  return AddressOf(socket_, false);
}

}  // namespace lorvane::platform
