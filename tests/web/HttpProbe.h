// Requests to a server on the loopback, written byte by byte as a test wants
// them: ordinary ones and hostile ones.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace lorvane::webtest {

struct HttpReply {
  int Status = 0;                              // 0 when the server closed without a status line
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;

  std::string Header(const std::string& lowerCaseName) const;
};

// Sends `request` exactly as given to 127.0.0.1:`port` and reads until the
// server closes the connection, or `timeout` has passed. A server that
// closes (or resets) before it has read everything still has its reply, if
// any, read.
HttpReply Exchange(int port, std::string_view request,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// "GET `target` HTTP/1.1" with a Host line, `extraHeaders` (each ending in
// CRLF) and "Connection: close".
HttpReply Get(int port, std::string_view target, std::string_view extraHeaders = {});

// A connection kept open by the test, for clients that send slowly.
class SlowClient {
 public:
  // Connects to 127.0.0.1:`port` from the loopback address `from` (any of
  // 127.0.0.0/8, so that a test can be several clients).
  explicit SlowClient(int port, const char* from = "127.0.0.1");
  ~SlowClient();
  SlowClient(const SlowClient&) = delete;
  SlowClient& operator=(const SlowClient&) = delete;

  // Sends one byte; false once the server has closed the connection.
  bool SendByte(char byte);

  // Sends all of `bytes`; false once the server has closed the connection.
  bool Send(std::string_view bytes);

  // True when the server closed the connection within `wait` (having sent
  // something or not).
  bool ClosedWithin(std::chrono::milliseconds wait);

  // Reads one whole answer: its head, and the body that its Content-Length
  // names (none after a HEAD request, whatever the length says). Status 0
  // when the server closed first or `timeout` passed.
  HttpReply ReadReply(std::chrono::milliseconds timeout, bool toHead = false);

 private:
  int fd_ = -1;
  std::string unread_;  // what arrived after the last answer read
};

}  // namespace lorvane::webtest
