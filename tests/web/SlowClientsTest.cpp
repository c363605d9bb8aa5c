// lorvane-web under crowds of clients that hold connections: slow ones that
// send a byte of a request every two seconds, silent ones, and ordinary
// keep-alive clients. A fresh client is still answered at once, and a stop
// does not wait for the crowd. Long tests (about a minute in all), labelled
// apart so that the edit loop leaves them out.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileLimit.h"
#include "support/ChildProgram.h"
#include "web/HttpProbe.h"
#include "web/RunningSite.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Connections that the test holds by the hundred, all served by one thread
// of the test with poll. One that the server closes (a slow one at the
// deadline of its request head, say) is opened again at once, so that the
// server has their number open all the time.
class Crowd {
 public:
  struct Size {
    int slow = 0;    // a byte of a request every two seconds
    int silent = 0;  // nothing at all
    int kept = 0;    // a whole GET every four seconds on one kept connection
  };

  Crowd(int port, Size size) : port_(port) {
    const auto now = Clock::now();
    const auto add = [&](Kind kind, int count, Clock::duration every) {
      for (int i = 0; i < count; ++i) {
        // Spread over the period, so that the crowd sends evenly.
        members_.push_back({kind, -1, now + every * i / std::max(count, 1), 0, {}});
      }
    };
    add(Kind::Slow, size.slow, kSlowEvery);
    add(Kind::Silent, size.silent, 0s);
    add(Kind::Kept, size.kept, kKeptEvery);
    for (auto& member : members_) Open(member);
    thread_ = std::thread([this] { Run(); });
  }

  ~Crowd() {
    done_ = true;
    thread_.join();
    for (auto& member : members_) {
      if (member.fd >= 0) ::close(member.fd);
    }
  }

  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  int Connected() const { return connected_; }
  int Reopened() const { return reopened_; }
  int Answered() const { return answered_; }

 private:
  enum class Kind { Slow, Silent, Kept };
  struct Member {
    Kind kind;
    int fd;
    Clock::time_point next;  // when it sends next
    std::size_t sent;        // bytes of the slow request sent
    std::string received;
  };

  static constexpr auto kSlowEvery = 2s;
  static constexpr auto kKeptEvery = 4s;
  static constexpr std::string_view kSlowRequest =
      "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  static constexpr std::string_view kKeptRequest =
      "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

  void Open(Member& member) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      member.fd = fd;
      member.sent = 0;
      member.received.clear();
      ++connected_;
      return;
    }
    if (fd >= 0) ::close(fd);
    member.fd = -1;  // the server is gone, or busy: tried again on the next round
  }

  void Reopen(Member& member) {
    ::close(member.fd);
    member.fd = -1;
    ++reopened_;
    Open(member);
  }

  void Act(Member& member, Clock::time_point now) {
    if (member.kind == Kind::Slow) {
      const char byte = kSlowRequest[member.sent % kSlowRequest.size()];
      if (::send(member.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++member.sent;
      member.next = now + kSlowEvery;
    } else if (member.kind == Kind::Kept) {
      ::send(member.fd, kKeptRequest.data(), kKeptRequest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      member.next = now + kKeptEvery;
    }
  }

  void Receive(Member& member) {
    char buffer[4096];
    const ssize_t got = ::recv(member.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
      Reopen(member);
      return;
    }
    member.received.append(buffer, static_cast<std::size_t>(got));
    constexpr std::string_view kAnswered = "HTTP/1.1 200 OK\r\n";
    for (std::size_t at = member.received.find(kAnswered); at != std::string::npos;
         at = member.received.find(kAnswered)) {
      ++answered_;
      member.received.erase(0, at + kAnswered.size());
    }
  }

  void Run() {
    std::vector<pollfd> watched;
    std::vector<Member*> owners;
    while (!done_) {
      const auto now = Clock::now();
      watched.clear();
      owners.clear();
      for (auto& member : members_) {
        if (member.fd < 0) Open(member);
        if (member.fd < 0) continue;
        if (member.kind != Kind::Silent && now >= member.next) Act(member, now);
        watched.push_back({member.fd, POLLIN, 0});
        owners.push_back(&member);
      }
      if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
      for (std::size_t i = 0; i < watched.size(); ++i) {
        if (watched[i].revents != 0) Receive(*owners[i]);
      }
    }
  }

  const int port_;
  std::vector<Member> members_;
  std::atomic<bool> done_{false};
  std::atomic<int> connected_{0};
  std::atomic<int> reopened_{0};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

class SlowClients : public ::testing::Test {
 protected:
  void SetUp() override {
    // The crowd's descriptors; the server raises its own limit itself.
    if (platform::RaiseOpenFileLimit() < 1200)
      GTEST_SKIP() << "the open-file limit is below 1,200 descriptors";
  }

  // A fresh client asks for /health and a sky plot (of a list never asked
  // before, so that it is drawn) once a second for `seconds`: every request
  // must be answered, 99 of 100 within 100 ms.
  static void ExpectFreshRequestsAnsweredAtOnce(int port, int seconds) {
    std::vector<double> milliseconds;
    const auto start = Clock::now();
    for (int i = 0; i < seconds; ++i) {
      std::this_thread::sleep_until(start + i * 1s);
      const std::string picture = "/lorvane/satviewimage.php4?Sat=1,5,45," +
                                  std::to_string(i * 17 % 360) + ",38,0,12,10,300,0,";
      for (const std::string& target : {std::string("/health"), picture}) {
        const auto asked = Clock::now();
        const HttpReply reply = Get(port, target);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        EXPECT_EQ(reply.Status, 200) << target;
      }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto rank = [&](double share) {
      const auto index = static_cast<std::size_t>(std::ceil(share * milliseconds.size())) - 1;
      return milliseconds[std::min(index, milliseconds.size() - 1)];
    };
    std::cout << "fresh requests: " << milliseconds.size() << ", median " << rank(0.5)
              << " ms, p99 " << rank(0.99) << " ms, slowest " << milliseconds.back() << " ms\n";
    EXPECT_LT(rank(0.99), 100.0);
  }
};

TEST_F(SlowClients, FreshRequestsAreAnsweredWhileSlowAndSilentClientsHoldConnections) {
  RunningSite site({"--quiet", "--per-client", "1000"});
  const Crowd crowd(site.Port(), {400, 400, 0});
  ASSERT_GE(crowd.Connected(), 800);
  ExpectFreshRequestsAnsweredAtOnce(site.Port(), 20);
  // The server closed the crowd at the deadline of its request heads, and
  // the crowd came back.
  EXPECT_GE(crowd.Reopened(), 700);
}

TEST_F(SlowClients, FreshRequestsAreAnsweredBesideAHundredKeptConnections) {
  RunningSite site({"--quiet", "--per-client", "1000"});
  const Crowd crowd(site.Port(), {0, 0, 100});
  ExpectFreshRequestsAnsweredAtOnce(site.Port(), 20);
  // A GET every four seconds from each: about 500 in 20 seconds, on the
  // same connections.
  EXPECT_GE(crowd.Answered(), 450);
  EXPECT_LE(crowd.Reopened(), 10);
}

TEST_F(SlowClients, SigtermWithFourHundredSlowClientsEndsTheServerWithinTwoSeconds) {
  RunningSite site({"--quiet", "--per-client", "1000"});
  const Crowd crowd(site.Port(), {400, 0, 0});
  ASSERT_GE(crowd.Connected(), 400);
  std::this_thread::sleep_for(3s);  // each has sent a byte or two
  const auto asked = Clock::now();
  const support::ChildResult ended = site.Stop();
  const auto took = Clock::now() - asked;
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_LT(took, 2s);
}

}  // namespace
}  // namespace lorvane::webtest
