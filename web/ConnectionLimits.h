// How many connections the server holds open: at most so many from one
// client address, so that one client cannot take them all, and at most so
// many in all, so that the server never runs out of descriptors. When all
// are taken, a new connection takes the place of one that does nothing for
// anyone: the connection idle longest, else the one whose request head has
// taken longest so far. A crowd that holds connections open therefore never
// locks out a new visitor; only connections that are being answered are
// safe from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace lorvane::web {

inline constexpr std::size_t kPerClientConnections = 64;
inline constexpr std::size_t kConnectionsInAll = 10000;

// The connections a server may hold in all under an open-file limit of
// `openFileLimit`: `wanted`, or fewer when the limit is lower, so that a
// few dozen descriptors are left for the server's own files, the listening
// socket and the connections on their way out. At least 1.
std::size_t ConnectionsInAllUnder(std::size_t openFileLimit,
                                  std::size_t wanted = kConnectionsInAll) noexcept;

class ConnectionLimits {
 public:
  // An admitted connection, as the limits know it from its admission to its
  // release.
  using Connection = std::uint64_t;

  enum class Verdict { Admitted, TooManyFromClient, TooManyInAll };

  struct Admission {
    Verdict verdict = Verdict::TooManyInAll;
    // When admitted: the name of the connection for the calls below.
    Connection connection = 0;
    // When admitted in the place of another: the connection that must close
    // now to make room. It stays counted until it is released.
    std::optional<Connection> replaced;
  };

  // A client may hold at least one connection.
  ConnectionLimits(std::size_t perClient, std::size_t inAll);

  // Counts a new connection from `client` (its numeric address) when its
  // client's limit allows it. When all connections are taken, the new one
  // takes the place of an idle one (the longest idle first) or, with none
  // idle, of one that waits for or reads a request head (the one whose head
  // began first); when every connection is answering, it is not admitted.
  // A connection that is not admitted is not counted. A new connection
  // waits for its head from now on.
  Admission Admit(const std::string& client);

  // What an admitted connection does now, which decides whether (and how
  // soon) it gives way to a new one. Calls for a connection that was
  // replaced or released change nothing.
  // Reads a request head that began now (on a kept connection; a new one
  // waits for its head from its admission).
  void ReadsHead(Connection connection);
  // Waits for a further request on a kept connection, or for the client's
  // close after the last answer: idle from now on.
  void Idles(Connection connection);
  // Works on an answer or sends it: never replaced.
  void Answers(Connection connection);

  // Uncounts an admitted connection that has closed.
  void Release(Connection connection) noexcept;

  // False while so many replaced connections are still on their way out
  // that a further admission could run the server out of descriptors: the
  // server then waits before it accepts again.
  bool MayAdmit() const;

  std::size_t Open() const;

 private:
  enum class State { HeadRead, Idle, Answering, Replaced };
  // The connections that may give way, in the order in which they became
  // so: the first one has waited longest.
  using Queue = std::list<Connection>;
  struct Held {
    std::string client;
    State state = State::HeadRead;
    Queue::iterator place;  // in the queue of its state, while it is in one
  };

  Queue& QueueOf(State state) noexcept { return state == State::Idle ? idle_ : readingHeads_; }
  void Move(Held& held, Connection connection, State state);
  void LeaveQueue(Held& held) noexcept;
  std::optional<Connection> MakeRoom();

  const std::size_t perClient_;
  const std::size_t inAll_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> openPerClient_;
  std::unordered_map<Connection, Held> held_;
  Queue idle_;
  Queue readingHeads_;
  Connection next_ = 1;
  std::size_t replaced_ = 0;  // replaced connections not yet released
};

}  // namespace lorvane::web
