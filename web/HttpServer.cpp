#include "web/HttpServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lorvane/WebAddresses.h"
#include "platform/AllocatorMemory.h"
#include "platform/FileLimit.h"
#include "platform/SocketActivation.h"
#include "platform/StopRequests.h"
#include "web/AccessLog.h"
#include "web/ConnectionLimits.h"
#include "web/HttpSession.h"

namespace lorvane::web {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using namespace std::chrono_literals;

// After a stop request, the answers on their way have this long to leave.
constexpr auto kStopGrace = 5s;
// How often a stopping server looks whether its last connection has ended.
constexpr auto kStopCheck = 20ms;
// A server out of descriptors or memory waits this long before it accepts
// again, rather than spin on a queue of connections it cannot take.
constexpr auto kAcceptPause = 100ms;
// A server whose replaced connections have not closed yet waits this long
// for them before it accepts again.
constexpr auto kReplacedPause = 1ms;
// How often the memory that the connections and drawings freed is handed
// back to the system.
constexpr auto kReturnMemoryEvery = 1s;

bool IsExhaustion(const error_code& error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory;
}

// Errors after which the listening socket will never accept again.
bool IsListeningSocketLost(const error_code& error) {
  return error == asio::error::bad_descriptor || error == asio::error::invalid_argument ||
         error == asio::error::not_socket || error == asio::error::operation_not_supported;
}

// The listening socket: accepts connections within the limits and hands
// each to a session on a strand of its own; stops the whole server. Its
// own steps run on a strand too, so that a stop request and an accepted
// connection never meet.
class Listener {
 public:
  Listener(asio::io_context& io, SessionServices& services)
      : io_(io),
        strand_(asio::make_strand(io)),
        acceptor_(strand_),
        pause_(strand_),
        stopCheck_(strand_),
        refusalLines_(strand_),
        services_(services) {}

  // Listens on the first of `endpoints` that can be bound; the error of the
  // last one tried when none can.
  error_code Listen(const std::vector<tcp::endpoint>& endpoints) {
    error_code error = asio::error::host_not_found;
    for (const tcp::endpoint& endpoint : endpoints) {
      acceptor_.close(error);
      acceptor_.open(endpoint.protocol(), error);
      // Only SO_REUSEADDR: a restarted server binds at once while the old
      // connections close, but a port that a live server listens on stays
      // refused.
      if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
      if (!error) acceptor_.bind(endpoint, error);
      if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
      if (!error) return error;
    }
    acceptor_.close();
    return error;
  }

  // Serves a socket that the service manager listens on already.
  error_code Adopt(int socket) {
    error_code error;
    acceptor_.assign(tcp::v4(), socket, error);
    if (error) return error;
    const tcp::endpoint local = acceptor_.local_endpoint(error);
    if (!error && local.protocol() != tcp::v4()) {
      const int handle = acceptor_.release(error);
      acceptor_.assign(local.protocol(), handle, error);
      if (error) return error;
    }
    // The manager's queue may be short; a burst of new connections beyond
    // it has its SYNs dropped and waits a second for the retry.
    acceptor_.listen(asio::socket_base::max_listen_connections, error);
    return {};
  }

  unsigned short Port() const {
    error_code ignored;
    return acceptor_.local_endpoint(ignored).port();
  }

  void Start() {
    asio::post(strand_, [this] { Accept(); });
  }

  void RequestStop() {
    asio::post(strand_, [this] { Stop(); });
  }

  // Read once the server has stopped.
  bool Stopped() const noexcept { return stopping_; }
  bool SocketLost() const noexcept { return socketLost_; }

 private:
  void Accept() {
    if (!services_.limits.MayAdmit()) {
      pause_.expires_after(kReplacedPause);
      pause_.async_wait([this](const error_code& waited) {
        if (!waited && !stopping_) Accept();
      });
      return;
    }
    acceptor_.async_accept(asio::make_strand(io_),
                           [this](const error_code& error, tcp::socket socket) {
                             OnAccept(error, std::move(socket));
                           });
  }

  void OnAccept(const error_code& error, tcp::socket socket) {
    if (stopping_) return;
    if (error) {
      if (IsListeningSocketLost(error)) {
        socketLost_ = true;
        Stop();
      } else if (IsExhaustion(error)) {
        pause_.expires_after(kAcceptPause);
        pause_.async_wait([this](const error_code& waited) {
          if (!waited && !stopping_) Accept();
        });
      } else {
        Accept();  // a connection that ended before it was taken, say
      }
      return;
    }
    error_code unnamed;
    const tcp::endpoint peer = socket.remote_endpoint(unnamed);
    if (!unnamed) Admit(std::move(socket), peer.address().to_string());
    Accept();
  }

  void Admit(tcp::socket socket, std::string client) {
    const ConnectionLimits::Admission admission = services_.limits.Admit(client);
    if (admission.verdict != ConnectionLimits::Verdict::Admitted) {
      // Closed at once (the socket goes with this scope), and logged so
      // that a watcher of the log can tell who keeps trying.
      LogRefusal(client);
      return;
    }
    if (admission.replaced) {
      if (const auto replaced = services_.sessions.Find(*admission.replaced)) replaced->GiveWay();
    }
    auto session = std::make_shared<HttpSession>(std::move(socket), std::move(client),
                                                 admission.connection, services_);
    services_.sessions.Add(admission.connection, session);
    session->Start();
  }

  // A line now, or the refusals counted for a line a second after the
  // client's last one: a client that reconnects in a loop cannot flood the
  // log.
  void LogRefusal(const std::string& client) {
    if (!services_.logRequests) return;
    if (const auto count = refusals_.Refused(client, std::chrono::steady_clock::now()))
      WriteRefusalLine(client, *count);
    if (!refusalLinesDue_) WriteRefusalLinesLater();
  }

  void WriteRefusalLinesLater() {
    refusalLinesDue_ = true;
    refusalLines_.expires_after(RefusalCounts::kLineEvery);
    refusalLines_.async_wait([this](const error_code& error) {
      refusalLinesDue_ = false;
      if (error || stopping_) return;
      WriteDueRefusalLines(std::chrono::steady_clock::now());
      if (refusals_.Remembers()) WriteRefusalLinesLater();
    });
  }

  void WriteDueRefusalLines(std::chrono::steady_clock::time_point now) {
    for (const auto& [client, count] : refusals_.Due(now)) WriteRefusalLine(client, count);
  }

  static void WriteRefusalLine(const std::string& client, std::size_t count) {
    WriteAccessLogLine({client, std::time(nullptr), {}, {}, {}, 429, 0, count});
  }

  void Stop() {
    if (stopping_) return;
    stopping_ = true;
    error_code ignored;
    acceptor_.close(ignored);
    pause_.cancel();
    refusalLines_.cancel();
    // The refusals counted since their clients' last lines are logged too.
    WriteDueRefusalLines(std::chrono::steady_clock::now() + RefusalCounts::kLineEvery);
    for (const auto& session : services_.sessions.Open()) session->Stop();
    stopBy_ = std::chrono::steady_clock::now() + kStopGrace;
    WaitForSessions();
  }

  // Ends the server once the last connection has ended, or once the grace
  // time is over: the connections still open then are dropped.
  void WaitForSessions() {
    if (services_.sessions.Empty() || std::chrono::steady_clock::now() >= stopBy_) {
      io_.stop();
      return;
    }
    stopCheck_.expires_after(kStopCheck);
    stopCheck_.async_wait([this](const error_code& error) {
      if (!error) WaitForSessions();
    });
  }

  asio::io_context& io_;
  asio::strand<asio::io_context::executor_type> strand_;
  tcp::acceptor acceptor_;
  asio::steady_timer pause_;
  asio::steady_timer stopCheck_;
  asio::steady_timer refusalLines_;
  bool refusalLinesDue_ = false;
  RefusalCounts refusals_;
  SessionServices& services_;
  bool stopping_ = false;
  bool socketLost_ = false;
  std::chrono::steady_clock::time_point stopBy_;
};

// Hands the memory that the connections and drawings freed back to the
// system now and then, on a drawing thread (it takes a millisecond or so),
// so that the server's resident memory follows what it holds, the picture
// cache above all, rather than the most it ever held.
class FreeMemoryReturner {
 public:
  FreeMemoryReturner(asio::io_context& io, asio::thread_pool& drawing)
      : strand_(asio::make_strand(io)), timer_(strand_), drawing_(drawing) {}

  void Start() {
    asio::post(strand_, [this] { ReturnLater(); });
  }

 private:
  void ReturnLater() {
    timer_.expires_after(kReturnMemoryEvery);
    timer_.async_wait([this](const error_code& error) {
      if (error) return;
      asio::post(drawing_, [] { platform::ReturnFreeMemory(); });
      ReturnLater();
    });
  }

  asio::strand<asio::io_context::executor_type> strand_;
  asio::steady_timer timer_;
  asio::thread_pool& drawing_;
};

// Runs the server's queue on this thread until it stops. A step that throws
// (out of memory, say) loses its own connection, not the server.
void RunUntilStopped(asio::io_context& io) {
  for (;;) {
    try {
      io.run();
      return;
    } catch (const std::exception& error) {
      std::cerr << "lorvane-web: a connection failed: " << error.what() << std::endl;
    }
  }
}

// The names of this site in an absolute-form request target: this
// machine's name for itself, the address it listens on, and the hosts of the
// addresses that the documents link to (a public name when the site is
// hosted for others). The address that a connection reached is added by its
// session.
std::vector<std::string> OwnHosts(const ServerCommandLine& command) {
  std::vector<std::string> hosts{"localhost", command.Address};
  for (const std::string_view address : {kWebBaseUrl, kMapLayerServiceUrl, kHomepageUrl}) {
    if (const auto host = HostOfAbsoluteUri(address)) hosts.emplace_back(*host);
  }
  return hosts;
}

std::string ListenAddressText(const ServerCommandLine& command, int port) {
  const bool v6 = command.Address.find(':') != std::string::npos;
  return (v6 ? "[" + command.Address + "]" : command.Address) + ":" + std::to_string(port);
}

// The endpoints that the command's address names: itself when it is a
// numeric address, else what the resolver finds for the name.
std::vector<tcp::endpoint> EndpointsOf(asio::io_context& io, const ServerCommandLine& command,
                                       error_code& error) {
  const auto port = static_cast<unsigned short>(command.Port);
  const asio::ip::address numeric = asio::ip::make_address(command.Address, error);
  if (!error) return {tcp::endpoint(numeric, port)};
  tcp::resolver resolver(io);
  const auto found =
      resolver.resolve(command.Address, std::to_string(port),
                       tcp::resolver::passive | tcp::resolver::numeric_service, error);
  std::vector<tcp::endpoint> endpoints;
  if (!error) {
    for (const auto& entry : found) endpoints.push_back(entry.endpoint());
  }
  return endpoints;
}

// Listens where the command says, or on the service manager's socket; says
// where on standard error. False (after saying why) when it cannot.
bool StartListening(Listener& listener, asio::io_context& io, const Site& site,
                    const ServerCommandLine& command) {
  if (const std::optional<int> socket = platform::ActivatedSocket()) {
    if (const error_code error = listener.Adopt(*socket)) {
      std::cerr << "lorvane-web: cannot serve the service manager's socket: " << error.message()
                << '\n';
      return false;
    }
    std::cerr << "lorvane-web " << site.Settings().Version
              << ": serving the socket that the service manager opened" << std::endl;
    return true;
  }
  error_code error;
  const std::vector<tcp::endpoint> endpoints = EndpointsOf(io, command, error);
  if (!error) error = listener.Listen(endpoints);
  if (error) {
    std::cerr << "lorvane-web: cannot listen on " << ListenAddressText(command, command.Port);
    if (error == asio::error::address_in_use) {
      std::cerr << ": the port is in use (is lorvane-web running already?)";
    } else {
      std::cerr << ": " << error.message();
    }
    std::cerr << '\n';
    return false;
  }
  std::cerr << "lorvane-web " << site.Settings().Version << ": serving http://"
            << ListenAddressText(command, listener.Port()) << "/ (SIGINT or SIGTERM ends it)"
            << std::endl;
  return true;
}

}  // namespace

int ServeSite(Site& site, const ServerCommandLine& command) {
  // Before any thread starts: pictures drawn on one thread and freed on
  // another would otherwise leave each drawing thread's pool full of holes
  // (tens of mebibytes above the cache after minutes of new pictures).
  platform::ShareOneAllocatorPool();
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  // Thousands of connections need thousands of descriptors.
  ConnectionLimits limits(command.PerClientConnections,
                          ConnectionsInAllUnder(platform::RaiseOpenFileLimit(), command.Connections));
  SessionRegistry sessions;
  // Declared after what the sessions share, so that sessions still queued in
  // it when it goes find all of that alive.
  asio::io_context io(static_cast<int>(processors));
  // Drawing takes a processor for a fraction of a millisecond: more
  // drawings at once than there are processors finish no sooner.
  asio::thread_pool drawing(processors);
  SessionServices services{site, drawing, limits, sessions, !command.Quiet, OwnHosts(command)};
  Listener listener(io, services);
  // Watched from here on, so that a request while the server binds its port
  // stops it too: the stop waits in the queue until the server runs.
  const platform::StopRequestWatcher watcher(
      {platform::StopRequest::Interrupt, platform::StopRequest::Terminate},
      [&listener](platform::StopRequest) { listener.RequestStop(); });
  if (!StartListening(listener, io, site, command)) return 1;
  listener.Start();
  FreeMemoryReturner memory(io, drawing);
  memory.Start();

  std::vector<std::thread> threads;
  for (unsigned i = 1; i < processors; ++i) threads.emplace_back([&io] { RunUntilStopped(io); });
  RunUntilStopped(io);
  for (auto& thread : threads) thread.join();

  const bool lost = listener.SocketLost();
  std::cerr << "lorvane-web: " << (lost ? "stopped: the listening socket failed" : "stopped")
            << std::endl;
  return lost ? 1 : 0;
}

}  // namespace lorvane::web
