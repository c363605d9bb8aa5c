#include "web/ConnectionLimits.h"

#include <algorithm>

namespace lorvane::web {
namespace {

// Standard input, output and error, the listening socket, the icons read
// from disk, the stop-request pipe, the drawing library's files, and the
// replaced connections that have not closed yet.
constexpr std::size_t kFilesKeptForTheServer = 64;
// Replaced connections close within a step of their own strand; more than
// this many on their way out at once make the server wait before it
// accepts, so that they and the new ones fit into the descriptors kept.
constexpr std::size_t kReplacedAtOnce = 32;

}  // namespace

std::size_t ConnectionsInAllUnder(std::size_t openFileLimit, std::size_t wanted) noexcept {
  if (openFileLimit <= kFilesKeptForTheServer || wanted == 0) return 1;
  return std::min(wanted, openFileLimit - kFilesKeptForTheServer);
}

ConnectionLimits::ConnectionLimits(std::size_t perClient, std::size_t inAll)
    : perClient_(std::max<std::size_t>(1, perClient)), inAll_(inAll) {}

ConnectionLimits::Admission ConnectionLimits::Admit(const std::string& client) {
  const std::lock_guard lock(mutex_);
  Admission admission;
  const auto fromClient = openPerClient_.find(client);
  if (fromClient != openPerClient_.end() && fromClient->second >= perClient_) {
    admission.verdict = Verdict::TooManyFromClient;
    return admission;
  }
  // The replaced connections still count until they have closed.
  if (held_.size() - replaced_ >= inAll_) {
    admission.replaced = MakeRoom();
    if (!admission.replaced) {
      admission.verdict = Verdict::TooManyInAll;
      return admission;
    }
  }
  admission.verdict = Verdict::Admitted;
  admission.connection = next_++;
  ++openPerClient_[client];
  Held& held = held_[admission.connection];
  held.client = client;
  held.place = readingHeads_.insert(readingHeads_.end(), admission.connection);
  return admission;
}

// The connection that gives way: idle ones before those that read a head,
// each in the order in which it began to do nothing useful.
std::optional<ConnectionLimits::Connection> ConnectionLimits::MakeRoom() {
  Queue& queue = idle_.empty() ? readingHeads_ : idle_;
  if (queue.empty()) return std::nullopt;
  const Connection replaced = queue.front();
  Held& held = held_.at(replaced);
  LeaveQueue(held);
  held.state = State::Replaced;
  ++replaced_;
  return replaced;
}

void ConnectionLimits::Move(Held& held, Connection connection, State state) {
  LeaveQueue(held);
  held.state = state;
  if (state == State::HeadRead || state == State::Idle) {
    Queue& queue = QueueOf(state);
    held.place = queue.insert(queue.end(), connection);
  }
}

void ConnectionLimits::LeaveQueue(Held& held) noexcept {
  if (held.state == State::HeadRead || held.state == State::Idle) {
    QueueOf(held.state).erase(held.place);
  }
}

void ConnectionLimits::ReadsHead(Connection connection) {
  const std::lock_guard lock(mutex_);
  const auto found = held_.find(connection);
  if (found == held_.end() || found->second.state == State::Replaced) return;
  Move(found->second, connection, State::HeadRead);
}

void ConnectionLimits::Idles(Connection connection) {
  const std::lock_guard lock(mutex_);
  const auto found = held_.find(connection);
  if (found == held_.end() || found->second.state == State::Replaced) return;
  Move(found->second, connection, State::Idle);
}

void ConnectionLimits::Answers(Connection connection) {
  const std::lock_guard lock(mutex_);
  const auto found = held_.find(connection);
  if (found == held_.end() || found->second.state == State::Replaced) return;
  Move(found->second, connection, State::Answering);
}

void ConnectionLimits::Release(Connection connection) noexcept {
  const std::lock_guard lock(mutex_);
  const auto found = held_.find(connection);
  if (found == held_.end()) return;
  Held& held = found->second;
  LeaveQueue(held);
  if (held.state == State::Replaced) --replaced_;
  // A client's entry lives only while it has connections, so that the
  // table does not grow with every address that ever connected.
  const auto fromClient = openPerClient_.find(held.client);
  if (fromClient != openPerClient_.end() && --fromClient->second == 0) {
    openPerClient_.erase(fromClient);
  }
  held_.erase(found);
}

bool ConnectionLimits::MayAdmit() const {
  const std::lock_guard lock(mutex_);
  return replaced_ < kReplacedAtOnce;
}

std::size_t ConnectionLimits::Open() const {
  const std::lock_guard lock(mutex_);
  return held_.size();
}

}  // namespace lorvane::web
