#include "web/ClientCrowd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "web/HttpProbe.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kSlowEvery = 2s;
constexpr auto kKeptEvery = 4s;
// Never ends: a slow client is closed at its head's deadline long before.
constexpr std::string_view kSlowRequest =
    "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

std::string Replaced(std::string text, std::string_view mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), by);
    at += by.size();
  }
  return text;
}

// Binds `fd` to the loopback address `from`; the port is chosen when it
// connects, so that thousands of connections from a few addresses do not
// run out of ports.
bool BindTo(int fd, std::uint32_t from) {
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  source.sin_addr.s_addr = htonl(from);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0;
}

}  // namespace

ClientCrowd::ClientCrowd(int port, Size size)
    : port_(port), keptRequest_("GET " + size.keptTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") {
  const auto now = Clock::now();
  const auto add = [&](Kind kind, int count, Clock::duration every) {
    for (int i = 0; i < count; ++i) {
      // Spread over the period, so that the crowd sends evenly.
      Member member;
      member.kind = kind;
      member.next = now + every * i / std::max(count, 1);
      members_.push_back(std::move(member));
    }
  };
  add(Kind::Slow, size.slow, kSlowEvery);
  add(Kind::Silent, size.silent, 0s);
  add(Kind::Kept, size.kept, kKeptEvery);
  if (size.addresses > 0) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      // 127.1.0.1 to 127.1.0.250, 127.1.1.1 and on: no address ends in 0.
      const auto k = static_cast<std::uint32_t>(i % static_cast<std::size_t>(size.addresses));
      members_[i].from = (127u << 24) | (1u << 16) | ((k / 250) << 8) | (k % 250 + 1);
    }
  }
  for (auto& member : members_) Open(member);
  thread_ = std::thread([this] { Run(); });
}

ClientCrowd::~ClientCrowd() {
  done_ = true;
  thread_.join();
  for (auto& member : members_) {
    if (member.fd >= 0) ::close(member.fd);
  }
}

void ClientCrowd::Open(Member& member) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && member.from != 0 && !BindTo(fd, member.from)) {
    ::close(fd);
    member.fd = -1;
    return;
  }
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
  member.fd = -1;  // the server is gone or busy: tried again on the next round
}

void ClientCrowd::Reopen(Member& member) {
  ::close(member.fd);
  member.fd = -1;
  ++reopened_;
  Open(member);
}

void ClientCrowd::Act(Member& member, Clock::time_point now) {
  if (member.kind == Kind::Slow) {
    const char byte = kSlowRequest[member.sent % kSlowRequest.size()];
    if (::send(member.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++member.sent;
    member.next = now + kSlowEvery;
  } else if (member.kind == Kind::Kept) {
    ::send(member.fd, keptRequest_.data(), keptRequest_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    member.next = now + kKeptEvery;
  }
}

void ClientCrowd::Receive(Member& member) {
  char buffer[65536];
  const ssize_t got = ::recv(member.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    Reopen(member);
    return;
  }
  if (member.kind != Kind::Kept) return;
  member.received.append(buffer, static_cast<std::size_t>(got));
  constexpr std::string_view kAnswered = "HTTP/1.1 200 OK\r\n";
  for (std::size_t at = member.received.find(kAnswered); at != std::string::npos;
       at = member.received.find(kAnswered)) {
    ++answered_;
    member.received.erase(0, at + kAnswered.size());
  }
  // Only a status line's worth is kept of what follows the last one.
  if (member.received.size() > kAnswered.size()) {
    member.received.erase(0, member.received.size() - kAnswered.size());
  }
}

void ClientCrowd::Run() {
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
    if (watched.empty()) {
      std::this_thread::sleep_for(20ms);
      continue;
    }
    if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].revents != 0) Receive(*owners[i]);
    }
  }
}

double FreshAnswers::Rank(double share) const {
  if (Milliseconds.empty()) return 0;
  const auto index = static_cast<std::size_t>(std::ceil(share * Milliseconds.size()));
  return Milliseconds[std::min(std::max<std::size_t>(index, 1), Milliseconds.size()) - 1];
}

std::string FreshAnswers::Summary() const {
  char text[200];
  std::snprintf(text, sizeof text,
                "%zu requests, %d failed, median %.1f ms, p99 %.1f ms, slowest %.1f ms",
                Milliseconds.size(), Failed, Rank(0.5), Rank(0.99),
                Milliseconds.empty() ? 0.0 : Milliseconds.back());
  return text;
}

FreshAnswers AskOnceASecond(int port, const std::vector<std::string>& targets, int seconds) {
  FreshAnswers answers;
  const auto start = Clock::now();
  for (int second = 0; second < seconds; ++second) {
    std::this_thread::sleep_until(start + second * 1s);
    for (const std::string& target : targets) {
      const std::string asked = Replaced(target, "{n}", std::to_string(second));
      const auto sent = Clock::now();
      int status = 0;
      try {
        status = Get(port, asked).Status;
      } catch (const std::runtime_error&) {
        // not even connected: a failure like any other
      }
      answers.Milliseconds.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
      if (status != 200) ++answers.Failed;
    }
  }
  std::sort(answers.Milliseconds.begin(), answers.Milliseconds.end());
  return answers;
}

}  // namespace lorvane::webtest
