#include "web/ConnectionLimits.h"

#include <algorithm>

namespace lorvane::web {
namespace {

// Standard input, output and error, the listening socket, the icons read
// from disk, the stop-request pipe and the drawing library's files.
constexpr std::size_t kFilesKeptForTheServer = 64;

}  // namespace

std::size_t ConnectionsInAllUnder(std::size_t openFileLimit) noexcept {
  if (openFileLimit <= kFilesKeptForTheServer) return 1;
  return std::min(kConnectionsInAll, openFileLimit - kFilesKeptForTheServer);
}

ConnectionLimits::ConnectionLimits(std::size_t perClient, std::size_t inAll)
    : perClient_(std::max<std::size_t>(1, perClient)), inAll_(inAll) {}

ConnectionLimits::Admission ConnectionLimits::Admit(const std::string& client) {
  const std::lock_guard lock(mutex_);
  if (open_ >= inAll_) return Admission::TooManyInAll;
  std::size_t& fromClient = openPerClient_[client];
  if (fromClient >= perClient_) return Admission::TooManyFromClient;
  ++fromClient;
  ++open_;
  return Admission::Admitted;
}

void ConnectionLimits::Release(const std::string& client) noexcept {
  const std::lock_guard lock(mutex_);
  const auto found = openPerClient_.find(client);
  if (found == openPerClient_.end()) return;
  --open_;
  // A client's entry lives only while it has connections, so that the
  // table does not grow with every address that ever connected.
  if (--found->second == 0) openPerClient_.erase(found);
}

std::size_t ConnectionLimits::Open() const {
  const std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace lorvane::web
