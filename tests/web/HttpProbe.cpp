#include "web/HttpProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace lorvane::webtest {
namespace {

using Clock = std::chrono::steady_clock;

int Connect(int port, const char* from = "127.0.0.1") {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("no socket");
  sockaddr_in source{};
  source.sin_family = AF_INET;
  if (::inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
    ::close(fd);
    throw std::runtime_error(std::string("cannot connect from ") + from);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
  return fd;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Reads until the peer closes, resets, or the deadline passes.
std::string ReadAll(int fd, Clock::time_point deadline) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    pollfd wanted{fd, POLLIN, 0};
    if (::poll(&wanted, 1, MillisecondsLeft(deadline)) <= 0) break;
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

HttpReply ParseReply(const std::string& bytes) {
  HttpReply reply;
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  if (bytes.compare(0, 9, "HTTP/1.1 ") != 0 || headEnd == std::string::npos) return reply;
  reply.Status = std::stoi(bytes.substr(9, 3));
  std::size_t line = bytes.find("\r\n") + 2;
  while (line < headEnd) {
    const std::size_t end = bytes.find("\r\n", line);
    const std::string text = bytes.substr(line, end - line);
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
      std::string name = text.substr(0, colon);
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::size_t valueStart = colon + 1;
      while (valueStart < text.size() && text[valueStart] == ' ') ++valueStart;
      reply.Headers[name] = text.substr(valueStart);
    }
    line = end + 2;
  }
  reply.Body = bytes.substr(headEnd + 4);
  return reply;
}

}  // namespace

std::string HttpReply::Header(const std::string& lowerCaseName) const {
  const auto found = Headers.find(lowerCaseName);
  return found == Headers.end() ? std::string() : found->second;
}

HttpReply Exchange(int port, std::string_view request, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const int fd = Connect(port);
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t done = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;  // the server stopped reading and closed
    sent += static_cast<std::size_t>(done);
  }
  const HttpReply reply = ParseReply(ReadAll(fd, deadline));
  ::close(fd);
  return reply;
}

HttpReply Get(int port, std::string_view target, std::string_view extraHeaders) {
  std::string request = "GET ";
  request += target;
  request += " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  request += extraHeaders;
  request += "Connection: close\r\n\r\n";
  return Exchange(port, request);
}

SlowClient::SlowClient(int port, const char* from) : fd_(Connect(port, from)) {}

SlowClient::~SlowClient() { ::close(fd_); }

bool SlowClient::SendByte(char byte) { return ::send(fd_, &byte, 1, MSG_NOSIGNAL) == 1; }

bool SlowClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

HttpReply SlowClient::ReadReply(std::chrono::milliseconds timeout, bool toHead) {
  const auto deadline = Clock::now() + timeout;
  std::size_t wanted = std::string::npos;  // the whole answer's size, once its head is in
  while (true) {
    if (wanted == std::string::npos) {
      const std::size_t headEnd = unread_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const HttpReply head = ParseReply(unread_.substr(0, headEnd + 4));
        const std::string length = head.Header("content-length");
        const bool bodiless = toHead || head.Status == 304 || length.empty();
        wanted = headEnd + 4 + (bodiless ? 0 : std::stoul(length));
      }
    }
    if (wanted != std::string::npos && unread_.size() >= wanted) {
      HttpReply reply = ParseReply(unread_.substr(0, wanted));
      unread_.erase(0, wanted);
      return reply;
    }
    pollfd readable{fd_, POLLIN, 0};
    if (::poll(&readable, 1, MillisecondsLeft(deadline)) <= 0) return {};
    char buffer[65536];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return {};
    unread_.append(buffer, static_cast<std::size_t>(got));
  }
}

bool SlowClient::ClosedWithin(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  char buffer[4096];
  while (true) {
    pollfd wanted{fd_, POLLIN, 0};
    if (::poll(&wanted, 1, MillisecondsLeft(deadline)) <= 0) return false;
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return true;
  }
}

}  // namespace lorvane::webtest
