// One line per request on the server's standard output, in the common log
// format that log analysers (and fail2ban) read.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorvane::web {

struct LoggedRequest {
  std::string_view RemoteAddress;
  std::time_t When = 0;
  std::string_view Method;
  std::string_view Target;
  std::string_view Version;  // "HTTP/1.1"
  int Status = 0;
  std::size_t BodyBytes = 0;
  // For the line of refused connections: how many it stands for (this one
  // and those refused since the client's last line), 0 for a request.
  std::size_t Refused = 0;
};

// `127.0.0.1 - - [10/Oct/2025:13:55:36 +0000] "GET /x HTTP/1.1" 200 2326`,
// without a line end. The time is UTC. Bytes of the request line that
// could break the line or the quotes (control characters, '"', '\\', and
// everything from 0x7f) are written as \xHH, so a stranger's request can
// neither forge a line nor hide in one. An empty method or target is "-".
// A line of refused connections ends in their number:
// `... "- -" 429 - "41 refused"`.
std::string CommonLogLine(const LoggedRequest& request);

// The parts of a request line as far as they have arrived, for the log of a
// request that never arrived whole: "GET /x HTTP/1.1\r\n..." gives "GET",
// "/x" and "HTTP/1.1"; "GET /he" gives "GET" and "/he"; nothing gives
// three empty parts. Empty lines before the request line are skipped.
struct RequestLineParts {
  std::string_view Method;
  std::string_view Target;
  std::string_view Version;
};
RequestLineParts PartsOfRequestLine(std::string_view received) noexcept;

// Writes the line of `request` and a line end to standard output at once,
// so that lines of requests served at the same time never mix.
void WriteAccessLogLine(const LoggedRequest& request);

// The connections refused for each client address, so that a client that
// reconnects in a loop past its limit cannot flood the log: the log has at
// most one line a second for a client's refused connections, and each line
// says how many it stands for. Used by one thread at a time.
class RefusalCounts {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kLineEvery = std::chrono::seconds(1);

  // A connection of `client` was refused at `now`. When the client's last
  // line is kLineEvery old or more (or it has none), the number for a line
  // now: this connection and those counted since that line. Otherwise
  // nothing: the connection is counted for the client's next line.
  std::optional<std::size_t> Refused(const std::string& client, Clock::time_point now);

  // The clients whose counted connections may have their line now, each
  // with its number; forgets the clients whose last line is kLineEvery old
  // and who have nothing left to log, so that the table holds only the
  // clients of the last moments.
  std::vector<std::pair<std::string, std::size_t>> Due(Clock::time_point now);

  // True while any client is remembered: Due has work to do later.
  bool Remembers() const noexcept { return !clients_.empty(); }

 private:
  struct Client {
    Clock::time_point lastLine;
    std::size_t counted = 0;  // refused since the last line
  };
  std::unordered_map<std::string, Client> clients_;
};

}  // namespace lorvane::web
