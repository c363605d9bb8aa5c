// One accepted stream connection, as a server library hands it out (a plain
// descriptor), read and written without waiting past a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lorvane::platform {

// An end of a connection: the numeric address ("127.0.0.1", "::1") and the
// port.
struct SocketAddress {
  std::string Ip;
  int Port = 0;
};

// What ReceiveBefore gave: Count bytes, the end of the stream (the peer
// sends no more), nothing before the deadline, or a failed connection.
struct Received {
  enum class Status { Bytes, End, TimedOut, Failed };
  Status Outcome = Status::Failed;
  std::size_t Count = 0;
};

class StreamConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes over `socket`.
  explicit StreamConnection(int socket) noexcept : socket_(socket) {}
  // Shuts the connection down both ways, so that the peer learns of its end
  // at once, and closes the socket.
  ~StreamConnection();
  StreamConnection(const StreamConnection&) = delete;
  StreamConnection& operator=(const StreamConnection&) = delete;

  int Socket() const noexcept { return socket_; }

  // Waits until bytes or the end of the stream can be read, or `deadline`
  // has passed; false in the latter case. A deadline past returns at once.
  bool WaitReadable(Clock::time_point deadline) const noexcept;

  // What has arrived, up to `buffer.size()` bytes; when nothing has, waits
  // for it until `deadline`.
  Received ReceiveBefore(std::span<char> buffer, Clock::time_point deadline) noexcept;

  // Sends the whole of `bytes`, waiting while the peer's window is full,
  // until `deadline`. False when the peer does not take them all in time or
  // the connection fails; a peer that has gone never ends the process
  // (no SIGPIPE).
  bool SendAllBefore(std::string_view bytes, Clock::time_point deadline) noexcept;

  // The two ends of the connection; nullopt when the system cannot tell.
  std::optional<SocketAddress> PeerAddress() const;
  std::optional<SocketAddress> LocalAddress() const;

 private:
  int socket_;
};

}  // namespace lorvane::platform
