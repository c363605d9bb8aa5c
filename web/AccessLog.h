// One line per request on the server's standard output, in the common log
// format that log analysers read.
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

}  // namespace lorvane::web
