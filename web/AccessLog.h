// One line per request on the server's standard output, in the common log
// format that log analysers (and fail2ban) read.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace lorvane::web {

struct LoggedRequest {
  std::string_view RemoteAddress;
  std::time_t When = 0;
  std::string_view Method;
  std::string_view Target;
  std::string_view Version;  // "HTTP/1.1"
  int Status = 0;
  std::size_t BodyBytes = 0;
};

// `127.0.0.1 - - [10/Oct/2025:13:55:36 +0000] "GET /x HTTP/1.1" 200 2326`,
// without a line end. The time is UTC. Bytes of the request line that
// could break the line or the quotes (control characters, '"', '\\', and
// everything from 0x7f) are written as \xHH, so a stranger's request can
// neither forge a line nor hide in one. An empty method or target is "-".
std::string CommonLogLine(const LoggedRequest& request);

// The parts of a request line as far as they have arrived, for the log of a
// request that never arrived whole: "GET /x HTTP/1.1\r\n..." gives "GET",
// "/x" and "HTTP/1.1"; "GET /he" gives "GET" and "/he"; nothing gives
// three empty parts.
struct RequestLineParts {
  std::string_view Method;
  std::string_view Target;
  std::string_view Version;
};
RequestLineParts PartsOfRequestLine(std::string_view received) noexcept;

// Writes the line of `request` and a line end to standard output at once,
// so that lines of requests served at the same time never mix.
void WriteAccessLogLine(const LoggedRequest& request);

}  // namespace lorvane::web
