#include "web/HttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/ListeningSocket.h"
#include "platform/SocketActivation.h"
#include "platform/StopRequests.h"
#include "platform/StreamConnection.h"
#include "web/AccessLog.h"

namespace lorvane::web {
namespace {

using Clock = platform::StreamConnection::Clock;

// The bounds of one request. A request line and its headers fit in 16 KiB
// (the longest address a document writes is under 2 KiB); a client has ten
// seconds to send them, however it trickles them in; between two requests
// a kept connection may idle five seconds.
constexpr std::size_t kRequestHeadBytes = 16 * 1024;
constexpr auto kRequestTime = std::chrono::seconds(10);
constexpr int kIdleSeconds = 5;
constexpr auto kIdleTime = std::chrono::seconds(kIdleSeconds);
constexpr auto kWriteTime = std::chrono::seconds(10);  // to take a whole answer
constexpr std::size_t kRequestsPerConnection = 1000;
// Each open connection holds a worker while it lasts; these many serve at
// once, and further connections wait for one.
constexpr std::size_t kWorkers = 96;
// How often a waiting worker looks whether the server is stopping.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

// Set by an answer that must be the connection's last: a request with a
// body that was not read, a method the site does not serve, or a request
// that the library could not read at all (the bytes after it would be read
// as further requests). The handlers run on the thread that serves the
// connection; `routed` tells the library's own answers from the site's.
thread_local bool closeAfterAnswer = false;
thread_local bool routed = false;

// A connection as httplib reads and writes it, with what the library's own
// socket stream lacks: a byte budget and a deadline for each whole request,
// so that neither an endless header nor a client that sends one byte a
// second can hold a worker. A request over its budget reads as ended (the
// library then answers 414 or 400); one past its deadline fails and the
// connection closes. An answer is gathered and sent in one piece when the
// request is done: one system call, and no small packet left waiting for
// the client's delayed acknowledgement.
class GuardedStream final : public httplib::Stream {
 public:
  explicit GuardedStream(platform::StreamConnection& connection) : connection_(connection) {}

  // Waits up to the idle time for the next request; false when none comes
  // or the server stops meanwhile.
  template <typename Running>
  bool WaitForRequest(const Running& running) {
    if (begin_ < end_) return true;
    for (auto waited = Clock::duration::zero(); waited < kIdleTime && running();
         waited += kStopCheck) {
      if (connection_.WaitReadable(Clock::now() + kStopCheck)) return true;
    }
    return false;
  }

  void StartRequest() {
    budget_ = kRequestHeadBytes;
    deadline_ = Clock::now() + kRequestTime;
    overrun_ = false;
  }

  // True when the last request ran out of bytes or time; the connection
  // cannot be trusted to be at the start of a request any more.
  bool Overrun() const noexcept { return overrun_; }

  // Sends the answer gathered so far; false when the client does not take
  // it in time.
  bool Flush() {
    const bool complete = connection_.SendAllBefore(answer_, Clock::now() + kWriteTime);
    answer_.clear();
    return complete;
  }

  bool is_readable() const override { return begin_ < end_ || connection_.WaitReadable(deadline_); }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    if (budget_ == 0) {
      overrun_ = true;
      return 0;
    }
    if (begin_ == end_) {
      const ssize_t got = Receive();
      if (got <= 0) return got;
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    const std::size_t count = std::min({size, end_ - begin_, budget_});
    std::memcpy(ptr, buffer_ + begin_, count);
    begin_ += count;
    budget_ -= count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    answer_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    if (!remote_) remote_ = connection_.PeerAddress().value_or(kUnknownAddress);
    ip = remote_->Ip;
    port = remote_->Port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    if (!local_) local_ = connection_.LocalAddress().value_or(kUnknownAddress);
    ip = local_->Ip;
    port = local_->Port;
  }
  socket_t socket() const override { return connection_.Socket(); }

 private:
  // What the library is told of an end that the system cannot name.
  inline static const platform::SocketAddress kUnknownAddress{"", -1};

  // What has arrived, or waits for more until the request's deadline: the
  // count, 0 at the end of the stream, -1 when the connection failed or the
  // deadline passed.
  ssize_t Receive() {
    const platform::Received received = connection_.ReceiveBefore(buffer_, deadline_);
    switch (received.Outcome) {
      case platform::Received::Status::Bytes:
        return static_cast<ssize_t>(received.Count);
      case platform::Received::Status::End:
        return 0;
      case platform::Received::Status::TimedOut:
        overrun_ = true;
        return -1;
      case platform::Received::Status::Failed:
        break;
    }
    return -1;
  }

  platform::StreamConnection& connection_;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t budget_ = 0;
  Clock::time_point deadline_;
  bool overrun_ = false;
  std::string answer_;
  // A connection's addresses do not change; the library asks for them with
  // every request.
  mutable std::optional<platform::SocketAddress> remote_;
  mutable std::optional<platform::SocketAddress> local_;
};

// httplib's server with its connections served through GuardedStream.
class GuardedServer final : public httplib::Server {
 public:
  // The library listens with a backlog of five: a burst of new connections
  // beyond that has its SYNs dropped and waits a second for the retry.
  void WidenBacklog() noexcept { platform::WidenListeningQueue(svr_sock_); }
  // Serves a socket that is listening already.
  void AdoptListeningSocket(int socket) noexcept { svr_sock_ = socket; }

 private:
  bool process_and_close_socket(socket_t sock) override {
    platform::StreamConnection connection(sock);
    GuardedStream stream(connection);
    bool served = false;
    for (std::size_t left = kRequestsPerConnection; left > 0; --left) {
      if (!stream.WaitForRequest([this] { return is_running(); })) break;
      stream.StartRequest();
      closeAfterAnswer = false;
      routed = false;
      bool closedByClient = false;
      served = process_request(stream, left == 1, closedByClient, {});
      if (!stream.Flush()) served = false;
      if (!served || closedByClient || closeAfterAnswer || stream.Overrun()) break;
    }
    return served;
  }
};

constexpr std::string_view kPageSecurityPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; base-uri 'none'; form-action "
    "'none'";

void Send(httplib::Response& response, Answer answer, bool notModified) {
  response.status = notModified ? 304 : answer.Status;
  if (!answer.ETag.empty()) response.set_header("ETag", answer.ETag);
  response.set_header("Cache-Control", std::string(answer.CacheControl));
  response.set_header("X-Content-Type-Options", "nosniff");
  if (answer.ContentType == kHtmlType) {
    response.set_header("Content-Security-Policy", std::string(kPageSecurityPolicy));
  }
  if (notModified) return;
  response.set_header("Content-Type", std::string(answer.ContentType));
  response.body = std::move(answer.Body);
}

// A request that the site does not read any further: its answer ends the
// connection, since the bytes that follow it cannot be trusted to start a
// request.
httplib::Server::HandlerResponse Refuse(httplib::Response& response, int status,
                                        std::string_view why) {
  Send(response, PlainAnswer(status, why), false);
  response.set_header("Connection", "close");
  closeAfterAnswer = true;
  return httplib::Server::HandlerResponse::Handled;
}

httplib::Server::HandlerResponse Route(Site& site, const httplib::Request& request,
                                       httplib::Response& response) {
  routed = true;
  if (request.method != "GET" && request.method != "HEAD") {
    response.set_header("Allow", "GET, HEAD");
    return Refuse(response, 405, "This site answers GET and HEAD only.");
  }
  const std::string length = request.get_header_value("Content-Length");
  if ((!length.empty() && length != "0") || request.has_header("Transfer-Encoding")) {
    return Refuse(response, 400, "A request to this site has no body.");
  }
  Answer answer = site.Respond(request.target);
  const bool notModified = answer.Status == 200 &&
                           IfNoneMatchHolds(request.get_header_value("If-None-Match"), answer.ETag);
  Send(response, std::move(answer), notModified);
  return httplib::Server::HandlerResponse::Handled;
}

class AccessLogWriter {
 public:
  void Write(const httplib::Request& request, const httplib::Response& response) {
    std::string line =
        CommonLogLine({request.remote_addr, std::time(nullptr), request.method, request.target,
                       request.version, response.status, response.body.size()});
    line += '\n';
    const std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }

 private:
  std::mutex mutex_;
};

std::string ListenAddressText(const ServerCommandLine& command, int port) {
  const bool v6 = command.Address.find(':') != std::string::npos;
  return (v6 ? "[" + command.Address + "]" : command.Address) + ":" + std::to_string(port);
}

// Stops the server at the first SIGINT or SIGTERM, on the watcher's thread.
// A request may come before the listening has begun, when stopping would do
// nothing: the stop then waits until the listening begins, or until it is
// known that none will. The library is stopped once, however many requests
// come.
class StopOnRequest {
 public:
  explicit StopOnRequest(GuardedServer& server)
      : server_(server),
        watcher_({platform::StopRequest::Interrupt, platform::StopRequest::Terminate},
                 [this](platform::StopRequest) { Stop(); }) {}
  ~StopOnRequest() { listeningOver_ = true; }
  StopOnRequest(const StopOnRequest&) = delete;
  StopOnRequest& operator=(const StopOnRequest&) = delete;

  // The listening has ended, or will not begin.
  void ListeningOver() noexcept { listeningOver_ = true; }
  bool Requested() const noexcept { return requested_; }

 private:
  void Stop() {
    if (requested_.exchange(true)) return;
    while (!server_.is_running() && !listeningOver_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    server_.stop();
  }

  GuardedServer& server_;
  std::atomic<bool> requested_{false};
  std::atomic<bool> listeningOver_{false};
  // Last, so that it goes first: its thread ends while the flags live.
  platform::StopRequestWatcher watcher_;
};

// Answers requests until a stop request comes; the exit status.
int ListenUntilStopped(GuardedServer& server, StopOnRequest& stops) {
  server.listen_after_bind();
  stops.ListeningOver();
  const bool requested = stops.Requested();
  std::cerr << "lorvane-web: " << (requested ? "stopped" : "stopped: the listening socket failed")
            << std::endl;
  return requested ? 0 : 1;
}

}  // namespace

int ServeSite(Site& site, const ServerCommandLine& command) {
  GuardedServer server;
  // Watched from here on, so that a request while the server binds its port
  // stops it too.
  StopOnRequest stops(server);
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // The library's own choice of options adds SO_REUSEPORT, which would let a
  // second server share a port that is in use instead of failing.
  server.set_socket_options([](socket_t sock) { platform::AllowQuickRebinding(sock); });
  server.set_keep_alive_max_count(kRequestsPerConnection);
  server.set_keep_alive_timeout(kIdleSeconds);
  server.set_pre_routing_handler(
      [&site](const httplib::Request& request, httplib::Response& response) {
        return Route(site, request, response);
      });
  // What the library answers by itself (a request line it cannot read, one
  // too long) gets a short text too.
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (routed) return;
    Send(response, PlainAnswer(response.status, "The request cannot be read."), false);
    response.set_header("Connection", "close");
    closeAfterAnswer = true;
  });
  AccessLogWriter log;
  if (!command.Quiet) {
    server.set_logger([&log](const httplib::Request& request, const httplib::Response& response) {
      log.Write(request, response);
    });
  }

  if (const std::optional<int> socket = platform::ActivatedSocket()) {
    // The service manager listens on the site's port and hands it over.
    server.AdoptListeningSocket(*socket);
    std::cerr << "lorvane-web " << site.Settings().Version
              << ": serving the socket that the service manager opened" << std::endl;
    return ListenUntilStopped(server, stops);
  }
  errno = 0;
  int port = command.Port;
  const bool bound = port == 0 ? (port = server.bind_to_any_port(command.Address)) > 0
                               : server.bind_to_port(command.Address, port);
  if (!bound) {
    const int why = errno;
    std::cerr << "lorvane-web: cannot listen on " << ListenAddressText(command, command.Port);
    if (why == EADDRINUSE) {
      std::cerr << ": the port is in use (is lorvane-web running already?)";
    } else if (why != 0) {
      std::cerr << ": " << std::strerror(why);
    }
    std::cerr << '\n';
    return 1;
  }
  server.WidenBacklog();
  std::cerr << "lorvane-web " << site.Settings().Version << ": serving http://"
            << ListenAddressText(command, port) << "/ (SIGINT or SIGTERM ends it)" << std::endl;
  return ListenUntilStopped(server, stops);
}

}  // namespace lorvane::web
