// One connection of the site's server, from its first byte to its close:
// read each request head within its deadline, answer it, keep the
// connection for the next one or close it. Each connection costs memory
// (what has arrived of its request, its answer on the way), never a thread
// of its own; its steps run one after another on its own strand.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "web/Answer.h"
#include "web/ConnectionLimits.h"
#include "web/RequestHeadRules.h"
#include "web/Site.h"

namespace lorvane::web {

class HttpSession;

// The sessions open now, by the names that the limits gave their
// connections, so that a stop reaches every one of them and a connection
// that gives way to a new one is found.
class SessionRegistry {
 public:
  using Connection = ConnectionLimits::Connection;

  void Add(Connection connection, const std::shared_ptr<HttpSession>& session);
  void Remove(Connection connection) noexcept;
  // The session of `connection`, or none when it has ended.
  std::shared_ptr<HttpSession> Find(Connection connection) const;
  std::vector<std::shared_ptr<HttpSession>> Open() const;
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<Connection, std::weak_ptr<HttpSession>> sessions_;
};

// What every session of a server shares; all of it outlives the sessions.
struct SessionServices {
  Site& site;
  // The threads that draw pictures, so that no connection's steps wait on a
  // drawing.
  boost::asio::thread_pool& drawing;
  ConnectionLimits& limits;
  SessionRegistry& sessions;
  bool logRequests = true;
  // The host names and addresses that name this site in an absolute-form
  // request target, besides the address that each connection reached.
  std::vector<std::string> ownHosts;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // Takes over the admitted `connection` from `client` (its numeric
  // address), whose socket runs on a strand of its own; tells the limits
  // what it does, and releases it from them and the registry when it ends.
  HttpSession(boost::asio::ip::tcp::socket socket, std::string client,
              ConnectionLimits::Connection connection, SessionServices& services);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Starts waiting for the first request.
  void Start();

  // The server stops: an answer on its way is finished and ends the
  // connection; a connection that waits for or reads a request closes now.
  void Stop();

  // A new connection takes this one's place: closed now when it waits for
  // or reads a request; one that began to be answered meanwhile closes
  // after its answer.
  void GiveWay();

 private:
  enum class Phase {
    Waiting,    // for the first byte of a request
    Reading,    // a request head that has begun
    Answering,  // the site works on an answer (a drawing, say)
    Writing,    // the answer leaves
    Closing,    // the last answer is out; what the client still sends is dropped
    Closed,
  };

  bool CloseUnlessAnswering(int unfinishedStatus);
  std::vector<std::string> OwnHosts() const;
  void WaitReadable();
  void OnReadable(const boost::system::error_code& error);
  void ReadHeads();
  void AnswerHead(std::string_view head);
  void Refuse(int status, std::string_view reason);
  void Respond(Answer answer);
  void OnWritten(const boost::system::error_code& error);
  void CloseAfterAnswer();
  void DropUntilEnd();
  void SetDeadline(std::chrono::steady_clock::duration after);
  void ClearDeadline();
  void WaitForDeadline();
  void OnDeadline();
  void LogUnfinishedRequest(int status);
  void LogAnswer();
  void Close();

  boost::asio::ip::tcp::socket socket_;
  // When the present phase runs out of time (never while the site works on
  // an answer), and the timer that watches it.
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  boost::asio::steady_timer timer_;
  bool timerWaiting_ = false;
  // Counts the timer's waits, so that one that ended just before the next
  // began is told apart.
  unsigned timerRound_ = 0;
  const std::string client_;
  const ConnectionLimits::Connection connection_;
  SessionServices& services_;
  Phase phase_ = Phase::Waiting;
  bool stopping_ = false;
  std::size_t answered_ = 0;
  // What has arrived of the request being read, and of any sent after it.
  std::string received_;
  RequestHeadRules rules_;

  // The request being answered, as the log and the answer need it.
  std::string method_;
  std::string target_;
  std::string version_;
  std::string ifNoneMatch_;
  bool head_ = false;
  bool keepAlive_ = false;
  std::string_view allow_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
  std::size_t bodyBytes_ = 0;
};

}  // namespace lorvane::web
