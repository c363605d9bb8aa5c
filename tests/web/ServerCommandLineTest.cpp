// The command line of lorvane-web and its access log lines.
#include <gtest/gtest.h>

#include "web/AccessLog.h"
#include "web/ServerCommandLine.h"

namespace lorvane::web {
namespace {

using Action = ServerCommandLine::Action;

TEST(ReadServerCommandLine, ReadsEachFormOfItsOptions) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string address;
    int port;
    std::vector<std::string> tileHosts;
    bool quiet;
    std::size_t perClient = 64;
    std::size_t cacheMegabytes = 64;
  };
  const Case cases[] = {
      {{}, Action::Serve, "127.0.0.1", 8280, {}, false},
      {{"--listen", "0.0.0.0:80"}, Action::Serve, "0.0.0.0", 80, {}, false},
      {{"--listen=localhost:0"}, Action::Serve, "localhost", 0, {}, false},
      {{"--listen", "[::1]:8281"}, Action::Serve, "::1", 8281, {}, false},
      {{"--tile-host", "a.tile.example", "--tile-host=b.tile.example:8443", "-q"},
       Action::Serve,
       "127.0.0.1",
       8280,
       {"a.tile.example", "b.tile.example:8443"},
       true},
      {{"--quiet", "--help"}, Action::ShowHelp, "127.0.0.1", 8280, {}, true},
      {{"--version"}, Action::ShowVersion, "127.0.0.1", 8280, {}, false},
      {{"--version", "-h"}, Action::ShowHelp, "127.0.0.1", 8280, {}, false},
      {{"--per-client", "1", "--cache-mb=0"}, Action::Serve, "127.0.0.1", 8280, {}, false, 1, 0},
      {{"--per-client=10000", "--cache-mb", "65536"},
       Action::Serve,
       "127.0.0.1",
       8280,
       {},
       false,
       10000,
       65536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ServerCommandLine command = ReadServerCommandLine(c.arguments);
    EXPECT_EQ(command.Do, c.action) << command.Error;
    EXPECT_EQ(command.Address, c.address);
    EXPECT_EQ(command.Port, c.port);
    EXPECT_EQ(command.TileHosts, c.tileHosts);
    EXPECT_EQ(command.Quiet, c.quiet);
    EXPECT_EQ(command.PerClientConnections, c.perClient);
    EXPECT_EQ(command.CacheMegabytes, c.cacheMegabytes);
  }
}

TEST(ReadServerCommandLine, RefusesWhatItCannotServe) {
  const std::vector<std::vector<std::string>> refused = {
      {"--port", "80"},
      {"extra"},
      {"--listen"},
      {"--listen", "8280"},
      {"--listen", "host:"},
      {"--listen", ":80"},
      {"--listen", "host:65536"},
      {"--listen", "host:-1"},
      {"--listen", "::1:80"},
      {"--listen", "[::1:80"},
      {"--tile-host"},
      {"--tile-host", "evil.example/x?"},
      {"--tile-host", ""},
      {"--quiet=yes"},
      {"--per-client"},
      {"--per-client", "0"},
      {"--per-client", "10001"},
      {"--per-client", "-1"},
      {"--per-client", "8k"},
      {"--cache-mb", "65537"},
      {"--cache-mb", "-1"},
      {"--cache-mb", "1.5"},
      {"--cache-mb="},
  };
  for (const auto& arguments : refused) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ServerCommandLine command = ReadServerCommandLine(arguments);
    EXPECT_EQ(command.Do, Action::Refuse);
    EXPECT_FALSE(command.Error.empty());
  }
}

TEST(CommonLogLine, WritesTheCommonLogFormat) {
  const LoggedRequest request{
      "127.0.0.1", 1700000000, "GET", "/lorvane/satview.php4?Sat=1,5,45,120,38,",
      "HTTP/1.1",  200,        2326};
  EXPECT_EQ(CommonLogLine(request),
            "127.0.0.1 - - [14/Nov/2023:22:13:20 +0000] \"GET "
            "/lorvane/satview.php4?Sat=1,5,45,120,38, HTTP/1.1\" "
            "200 2326");
}

TEST(CommonLogLine, AStrangersRequestCannotForgeOrBreakALine) {
  LoggedRequest request{"::1",      0,   "GET", "/x\" 200 1\n127.0.0.1 - - [forged]\\\x7f\xff",
                        "HTTP/1.1", 404, 0};
  const std::string line = CommonLogLine(request);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find("/x\\x22 200 1\\x0a127.0.0.1 - - [forged]\\x5c\\x7f\\xff HTTP/1.1\" 404 -"),
            std::string::npos)
      << line;
  request.Method = "";
  request.Target = "";
  request.Version = "";
  EXPECT_NE(CommonLogLine(request).find("\"- -\" 404 -"), std::string::npos);
}

TEST(PartsOfRequestLine, TakesWhatHasArrivedOfTheRequestLine) {
  struct Case {
    std::string_view received;
    std::string_view method;
    std::string_view target;
    std::string_view version;
  };
  const Case cases[] = {
      {"GET /x HTTP/1.1\r\nHost: y\r\n", "GET", "/x", "HTTP/1.1"},
      {"GET /x HTTP/1.1\nHost: y", "GET", "/x", "HTTP/1.1"},
      {"GET /he", "GET", "/he", ""},
      {"GE", "GE", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.received);
    const RequestLineParts parts = PartsOfRequestLine(c.received);
    EXPECT_EQ(parts.Method, c.method);
    EXPECT_EQ(parts.Target, c.target);
    EXPECT_EQ(parts.Version, c.version);
  }
}

}  // namespace
}  // namespace lorvane::web
