#include "web/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/write.hpp>

#include <array>
#include <chrono>
#include <ctime>

#include "web/AccessLog.h"
#include "web/HttpDate.h"

namespace lorvane::web {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A client has ten seconds to send a whole request head, however it
// trickles it in; a kept connection may idle five seconds before its next
// request; an answer must be taken within thirty. After a last answer, what
// the client still sends is read and dropped for up to two seconds, so that
// a close does not reset the connection before the answer is read.
constexpr auto kRequestTime = 10s;
constexpr auto kIdleTime = 5s;
constexpr auto kWriteTime = 30s;
constexpr auto kDropTime = 2s;
constexpr std::size_t kRequestsPerConnection = 1000;

constexpr std::string_view kPageSecurityPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; base-uri 'none'; form-action "
    "'none'";

// Methods that HTTP defines but this site does not serve: 405. A method
// that HTTP does not define is a request the site cannot read: 400.
bool IsOtherHttpMethod(std::string_view method) {
  for (const std::string_view known :
       {"POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"}) {
    if (method == known) return true;
  }
  return false;
}

// The Date of answers sent within one second is written once.
const std::string& DateNow() {
  thread_local std::time_t written = -1;
  thread_local std::string date;
  const std::time_t now = std::time(nullptr);
  if (now != written) {
    date = HttpDate(now);
    written = now;
  }
  return date;
}

// The bytes that one read takes from a socket. Reads go through it, so
// that a connection holds only what has arrived, not a buffer of its own.
std::array<char, 16 * 1024>& ReadSpace() {
  thread_local std::array<char, 16 * 1024> space;
  return space;
}

}  // namespace

void SessionRegistry::Add(Connection connection, const std::shared_ptr<HttpSession>& session) {
  const std::lock_guard lock(mutex_);
  sessions_.emplace(connection, session);
}

void SessionRegistry::Remove(Connection connection) noexcept {
  const std::lock_guard lock(mutex_);
  sessions_.erase(connection);
}

std::shared_ptr<HttpSession> SessionRegistry::Find(Connection connection) const {
  const std::lock_guard lock(mutex_);
  const auto found = sessions_.find(connection);
  return found == sessions_.end() ? nullptr : found->second.lock();
}

std::vector<std::shared_ptr<HttpSession>> SessionRegistry::Open() const {
  std::vector<std::shared_ptr<HttpSession>> open;
  const std::lock_guard lock(mutex_);
  open.reserve(sessions_.size());
  for (const auto& [key, session] : sessions_) {
    if (auto alive = session.lock()) open.push_back(std::move(alive));
  }
  return open;
}

bool SessionRegistry::Empty() const {
  const std::lock_guard lock(mutex_);
  return sessions_.empty();
}

HttpSession::HttpSession(asio::ip::tcp::socket socket, std::string client,
                         ConnectionLimits::Connection connection, SessionServices& services)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      client_(std::move(client)),
      connection_(connection),
      services_(services) {}

HttpSession::~HttpSession() {
  services_.sessions.Remove(connection_);
  services_.limits.Release(connection_);
}

void HttpSession::Start() {
  asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
    error_code ignored;
    // Answers leave whole, in one write: nothing is gained by holding back
    // a small last packet.
    self->socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    self->socket_.non_blocking(true, ignored);
    self->SetDeadline(kRequestTime);
    self->WaitReadable();
  });
}

void HttpSession::Stop() {
  asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
    self->stopping_ = true;
    self->CloseUnlessAnswering(503);
  });
}

void HttpSession::GiveWay() {
  asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
    // A request that was still awaited is logged as one whose time ran out.
    if (!self->CloseUnlessAnswering(408)) self->keepAlive_ = false;
  });
}

// Closes a connection that waits for or reads a request, logging a request
// begun (or a new connection's first) with `unfinishedStatus`, and one that
// drops what follows its last answer. False for one that is being answered.
bool HttpSession::CloseUnlessAnswering(int unfinishedStatus) {
  switch (phase_) {
    case Phase::Waiting:
      if (answered_ == 0) LogUnfinishedRequest(unfinishedStatus);
      Close();
      return true;
    case Phase::Reading:
      LogUnfinishedRequest(unfinishedStatus);
      Close();
      return true;
    case Phase::Closing:
      Close();
      return true;
    case Phase::Closed:
      return true;
    case Phase::Answering:
    case Phase::Writing:
      break;
  }
  return false;
}

// Waits until bytes (or the end) can be read without holding a buffer.
void HttpSession::WaitReadable() {
  socket_.async_wait(
      asio::ip::tcp::socket::wait_read,
      [self = shared_from_this()](const error_code& error) { self->OnReadable(error); });
}

void HttpSession::OnReadable(const error_code& error) {
  if (phase_ == Phase::Closed) return;
  if (phase_ == Phase::Closing) {
    DropUntilEnd();
    return;
  }
  auto& space = ReadSpace();
  // Never more than a whole head: the rules refuse a head at that size.
  const std::size_t room = kRequestHeadBytes - received_.size();
  error_code readError = error;
  std::size_t count = 0;
  if (!readError) count = socket_.read_some(asio::buffer(space.data(), room), readError);
  if (readError == asio::error::would_block) {
    WaitReadable();
    return;
  }
  if (readError) {
    // The client closed, or the connection failed, before a whole request
    // arrived: a request begun is logged as one that could not be read.
    if (phase_ == Phase::Reading || answered_ == 0) LogUnfinishedRequest(400);
    Close();
    return;
  }
  received_.append(space.data(), count);
  if (phase_ == Phase::Waiting) {
    phase_ = Phase::Reading;
    // On a kept connection the head's time starts with its first byte; a
    // new one's started when it was admitted.
    if (answered_ > 0) {
      SetDeadline(kRequestTime);
      services_.limits.ReadsHead(connection_);
    }
  }
  ReadHeads();
}

// Answers the head that has arrived whole, or waits for more of it.
void HttpSession::ReadHeads() {
  switch (rules_.Read(received_)) {
    case RequestHeadRules::Verdict::NeedMore:
      WaitReadable();
      return;
    case RequestHeadRules::Verdict::Refused:
      Refuse(rules_.Status(), rules_.Reason());
      return;
    case RequestHeadRules::Verdict::Complete:
      break;
  }
  const std::size_t length = rules_.HeadLength();
  const std::size_t start = rules_.RequestLineStart();
  const std::string head = received_.substr(start, length - start);
  received_.erase(0, length);
  rules_ = RequestHeadRules();
  AnswerHead(head);
}

void HttpSession::AnswerHead(std::string_view head) {
  phase_ = Phase::Answering;
  services_.limits.Answers(connection_);
  ClearDeadline();
  const RequestLineParts parts = PartsOfRequestLine(head);
  method_ = parts.Method;
  target_ = parts.Target;
  version_ = parts.Version;
  allow_ = {};

  http::request_parser<http::empty_body> parser;
  parser.header_limit(static_cast<std::uint32_t>(kRequestHeadBytes));
  parser.eager(false);
  error_code error;
  parser.put(asio::buffer(head.data(), head.size()), error);
  // A body announced is refused below, after the method.
  if ((error && error != http::error::unexpected_body) || !parser.is_header_done()) {
    Refuse(400, "The request cannot be read.");
    return;
  }
  const auto& request = parser.get();
  if (request.version() != 10 && request.version() != 11) {
    Refuse(400, "This site speaks HTTP/1.1 and HTTP/1.0.");
    return;
  }
  if (method_ != "GET" && method_ != "HEAD") {
    if (!IsOtherHttpMethod(method_)) {
      Refuse(400, "The request's method is not one of HTTP.");
      return;
    }
    allow_ = "GET, HEAD";
    Refuse(405, "This site answers GET and HEAD only.");
    return;
  }
  const auto length = request.find(http::field::content_length);
  if ((length != request.end() && length->value() != "0") ||
      request.find(http::field::transfer_encoding) != request.end()) {
    Refuse(400, "A request to this site has no body.");
    return;
  }

  // An absolute-form target ("http://host/x") names the site by its host,
  // whatever the Host line says.
  std::optional<std::string> target =
      target_.starts_with('/') ? target_ : OriginFormTarget(target_, OwnHosts());
  if (!target) {
    Refuse(400, "This site serves its own addresses only; it is no proxy.");
    return;
  }

  head_ = method_ == "HEAD";
  keepAlive_ = request.keep_alive() && answered_ + 1 < kRequestsPerConnection;
  const auto ifNoneMatch = request.find(http::field::if_none_match);
  ifNoneMatch_ = ifNoneMatch == request.end() ? std::string() : std::string(ifNoneMatch->value());
  if (std::optional<Answer> answer = services_.site.RespondWithoutDrawing(*target)) {
    Respond(std::move(*answer));
    return;
  }
  // A picture to draw: on the drawing threads, and back here to be sent.
  asio::post(services_.drawing, [self = shared_from_this(), target = std::move(*target)] {
    Answer answer = self->services_.site.Respond(target);
    asio::post(self->socket_.get_executor(),
               [self, answer = std::move(answer)]() mutable { self->Respond(std::move(answer)); });
  });
}

// A request that the site does not read any further: its answer ends the
// connection, since the bytes that follow it cannot be trusted to start a
// request.
void HttpSession::Refuse(int status, std::string_view reason) {
  if (phase_ != Phase::Answering) {
    // Refused before its head was whole: what arrived names it in the log.
    const RequestLineParts parts = PartsOfRequestLine(received_);
    method_ = parts.Method;
    target_ = parts.Target;
    version_ = parts.Version;
    allow_ = {};
    phase_ = Phase::Answering;
    services_.limits.Answers(connection_);
    ClearDeadline();
  }
  received_.clear();
  head_ = false;
  keepAlive_ = false;
  ifNoneMatch_.clear();
  Respond(PlainAnswer(status, reason));
}

void HttpSession::Respond(Answer answer) {
  if (phase_ == Phase::Closed) return;
  const bool notModified = answer.Status == 200 && IfNoneMatchHolds(ifNoneMatch_, answer.ETag);
  if (stopping_) keepAlive_ = false;
  response_ = {};
  response_.version(11);
  response_.result(static_cast<unsigned>(notModified ? 304 : answer.Status));
  response_.set(http::field::date, DateNow());
  if (!answer.ETag.empty()) response_.set(http::field::etag, answer.ETag);
  response_.set(http::field::cache_control, answer.CacheControl);
  response_.set("X-Content-Type-Options", "nosniff");
  if (answer.ContentType == kHtmlType) {
    response_.set("Content-Security-Policy", kPageSecurityPolicy);
  }
  if (!allow_.empty()) response_.set(http::field::allow, allow_);
  bodyBytes_ = 0;
  if (!notModified) {
    response_.set(http::field::content_type, answer.ContentType);
    response_.content_length(answer.Body.size());
    if (!head_) {
      bodyBytes_ = answer.Body.size();
      response_.body() = std::move(answer.Body);
    }
  }
  response_.keep_alive(keepAlive_);
  // An HTTP/1.0 client keeps its connection only when the answer says so.
  if (keepAlive_ && version_ == "HTTP/1.0") response_.set(http::field::connection, "keep-alive");

  phase_ = Phase::Writing;
  SetDeadline(kWriteTime);
  http::async_write(socket_, response_,
                    [self = shared_from_this()](const error_code& error, std::size_t) {
                      self->OnWritten(error);
                    });
}

void HttpSession::OnWritten(const error_code& error) {
  LogAnswer();
  ++answered_;
  response_ = {};
  if (phase_ == Phase::Closed) return;
  if (error) {
    Close();
    return;
  }
  if (!keepAlive_) {
    CloseAfterAnswer();
    return;
  }
  if (stopping_) {
    Close();
    return;
  }
  if (received_.empty()) {
    phase_ = Phase::Waiting;
    services_.limits.Idles(connection_);
    SetDeadline(kIdleTime);
    WaitReadable();
    return;
  }
  // The client sent its next request before this answer (pipelining).
  phase_ = Phase::Reading;
  services_.limits.ReadsHead(connection_);
  SetDeadline(kRequestTime);
  ReadHeads();
}

// Ends the sending side, so that the client reads the answer and then the
// end, and drops what the client still sends for a while before closing:
// closing with unread bytes would reset the connection, and a reset may
// throw away the answer before the client has read it.
void HttpSession::CloseAfterAnswer() {
  error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  if (stopping_) {
    Close();
    return;
  }
  phase_ = Phase::Closing;
  services_.limits.Idles(connection_);
  SetDeadline(kDropTime);
  WaitReadable();
}

void HttpSession::DropUntilEnd() {
  auto& space = ReadSpace();
  // A few reads at a time, so that a client that keeps sending cannot hold
  // the thread; the deadline ends it.
  for (int reads = 0; reads < 4; ++reads) {
    error_code error;
    socket_.read_some(asio::buffer(space), error);
    if (error == asio::error::would_block) {
      WaitReadable();
      return;
    }
    if (error) {
      Close();
      return;
    }
  }
  WaitReadable();
}

// A deadline is a time the session keeps; the timer is only moved when the
// deadline comes sooner than the timer would fire. A later deadline lets
// the timer fire early and wait again for the rest, so that a kept
// connection's many requests cost a timer wait every few seconds, not a few
// for every request.
void HttpSession::SetDeadline(Clock::duration after) {
  deadline_ = Clock::now() + after;
  if (!timerWaiting_ || deadline_ < timer_.expiry()) WaitForDeadline();
}

void HttpSession::ClearDeadline() { deadline_ = Clock::time_point::max(); }

void HttpSession::WaitForDeadline() {
  const unsigned round = ++timerRound_;
  timerWaiting_ = true;
  timer_.expires_at(deadline_);
  timer_.async_wait([self = shared_from_this(), round](const error_code& error) {
    if (error || round != self->timerRound_) return;
    self->timerWaiting_ = false;
    if (self->deadline_ == Clock::time_point::max() || self->phase_ == Phase::Closed) return;
    if (Clock::now() < self->deadline_) {
      self->WaitForDeadline();
      return;
    }
    self->OnDeadline();
  });
}

void HttpSession::OnDeadline() {
  switch (phase_) {
    case Phase::Waiting:
      // A new connection that never sent a byte; a kept one that idled its
      // time out has had its requests logged.
      if (answered_ == 0) LogUnfinishedRequest(408);
      break;
    case Phase::Reading:
      LogUnfinishedRequest(408);
      break;
    case Phase::Answering:
      return;
    case Phase::Writing:  // the write fails and logs its request
    case Phase::Closing:
    case Phase::Closed:
      break;
  }
  Close();
}

// The site's own names, and the address that this connection reached (an
// IPv4 address reached over IPv6 in both forms).
std::vector<std::string> HttpSession::OwnHosts() const {
  std::vector<std::string> hosts = services_.ownHosts;
  error_code unnamed;
  const asio::ip::address local = socket_.local_endpoint(unnamed).address();
  if (unnamed) return hosts;
  hosts.push_back(local.to_string());
  if (local.is_v6() && local.to_v6().is_v4_mapped()) {
    hosts.push_back(asio::ip::make_address_v4(asio::ip::v4_mapped, local.to_v6()).to_string());
  }
  return hosts;
}

void HttpSession::LogUnfinishedRequest(int status) {
  if (!services_.logRequests) return;
  const RequestLineParts parts = PartsOfRequestLine(received_);
  WriteAccessLogLine(
      {client_, std::time(nullptr), parts.Method, parts.Target, parts.Version, status, 0});
}

void HttpSession::LogAnswer() {
  if (!services_.logRequests) return;
  WriteAccessLogLine({client_, std::time(nullptr), method_, target_, version_,
                      static_cast<int>(response_.result_int()), bodyBytes_});
}

void HttpSession::Close() {
  phase_ = Phase::Closed;
  // The descriptor is free once the socket closes below, though handlers
  // still waiting may hold the session a little longer.
  services_.limits.Release(connection_);
  ClearDeadline();
  // The wait holds the session: it ends now, not at its time.
  ++timerRound_;
  timer_.cancel();
  error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace lorvane::web
