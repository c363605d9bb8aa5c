// How many connections the server holds open: at most so many from one
// client address, so that one client cannot take them all, and at most so
// many in all, so that the server never runs out of descriptors.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lorvane::web {

inline constexpr std::size_t kPerClientConnections = 64;
inline constexpr std::size_t kConnectionsInAll = 10000;

// The connections a server may hold in all under an open-file limit of
// `openFileLimit`: kConnectionsInAll, or fewer when the limit is lower, so
// that a few dozen descriptors are left for the server's own files and the
// listening socket. At least 1.
std::size_t ConnectionsInAllUnder(std::size_t openFileLimit) noexcept;

class ConnectionLimits {
 public:
  enum class Admission { Admitted, TooManyFromClient, TooManyInAll };

  // A client may hold at least one connection.
  ConnectionLimits(std::size_t perClient, std::size_t inAll);

  // Counts a new connection from `client` (its numeric address) when both
  // limits allow it; a connection that is not admitted is not counted.
  Admission Admit(const std::string& client);

  // Uncounts an admitted connection of `client` that has ended.
  void Release(const std::string& client) noexcept;

  std::size_t Open() const;

 private:
  const std::size_t perClient_;
  const std::size_t inAll_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> openPerClient_;
  std::size_t open_ = 0;
};

}  // namespace lorvane::web
