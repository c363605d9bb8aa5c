// Crowds of clients that hold connections to a server on the loopback, and
// a fresh client that times its answers meanwhile: what a site open to the
// public meets. The site's tests and its benchmark (bench/web-run.sh) use
// them alike.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace lorvane::webtest {

// Connections held by the hundred, all served by one thread with poll. One
// that the server closes (a slow one at the deadline of its request head,
// say) is opened again at once, so that the server has their number open
// all the time, as a crowd of attackers would keep it.
class ClientCrowd {
 public:
  struct Size {
    int slow = 0;    // each sends a byte of a request every two seconds
    int silent = 0;  // each sends nothing at all
    int kept = 0;    // each sends a whole GET of `keptTarget` every four seconds
    std::string keptTarget = "/health";
    // The crowd comes from this many loopback addresses (127.1.0.1 on),
    // its members spread evenly; 0: from 127.0.0.1, as the fresh client.
    int addresses = 0;
  };

  // Connects the crowd to 127.0.0.1:`port` and keeps it there until it is
  // destroyed.
  ClientCrowd(int port, Size size);
  ~ClientCrowd();
  ClientCrowd(const ClientCrowd&) = delete;
  ClientCrowd& operator=(const ClientCrowd&) = delete;

  // Connections made in all, connections that the server closed, and
  // answers "200 OK" that the kept clients read.
  int Connected() const { return connected_; }
  int Reopened() const { return reopened_; }
  int Answered() const { return answered_; }

 private:
  enum class Kind { Slow, Silent, Kept };
  struct Member {
    Kind kind = Kind::Silent;
    std::uint32_t from = 0;  // the address it connects from, 0 for any
    int fd = -1;
    std::chrono::steady_clock::time_point next;  // when it sends next
    std::size_t sent = 0;                        // bytes of the slow request sent
    std::string received;
  };

  void Open(Member& member);
  void Reopen(Member& member);
  void Act(Member& member, std::chrono::steady_clock::time_point now);
  void Receive(Member& member);
  void Run();

  const int port_;
  const std::string keptRequest_;
  std::vector<Member> members_;
  std::atomic<bool> done_{false};
  std::atomic<int> connected_{0};
  std::atomic<int> reopened_{0};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

// How long the answers to a fresh client took, in milliseconds, fastest
// first, and how many requests got no answer "200".
struct FreshAnswers {
  std::vector<double> Milliseconds;
  int Failed = 0;

  // The time within which `share` of the answers came (0.99 for p99).
  double Rank(double share) const;
  // "40 requests, 0 failed, median 0.9 ms, p99 4.1 ms, slowest 4.1 ms"
  std::string Summary() const;
};

// Asks 127.0.0.1:`port` for each of `targets` once a second for `seconds`,
// each time on a new connection, as a new visitor would. "{n}" in a target
// becomes the second's number, so that each second asks for something new.
FreshAnswers AskOnceASecond(int port, const std::vector<std::string>& targets, int seconds);

}  // namespace lorvane::webtest
