// The command line of lorvane-web and its access log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    std::size_t connections = 10000;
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
      {{"--connections", "50"}, Action::Serve, "127.0.0.1", 8280, {}, false, 64, 64, 50},
      {{"--connections=1000000"}, Action::Serve, "127.0.0.1", 8280, {}, false, 64, 64, 1000000},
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
    EXPECT_EQ(command.Connections, c.connections);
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
      {"--connections"},
      {"--connections", "0"},
      {"--connections", "1000001"},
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

TEST(CommonLogLine, ALineOfRefusedConnectionsEndsInTheirNumber) {
  LoggedRequest refused{"203.0.113.7", 1700000000, {}, {}, {}, 429, 0, 41};
  EXPECT_EQ(CommonLogLine(refused),
            "203.0.113.7 - - [14/Nov/2023:22:13:20 +0000] \"- -\" 429 - \"41 refused\"");
}

TEST(RefusalCounts, LogsAClientsRefusalsAtMostOnceASecondWithTheirNumber) {
  using namespace std::chrono_literals;
  RefusalCounts counts;
  const RefusalCounts::Clock::time_point t0{};
  EXPECT_EQ(counts.Refused("10.0.0.1", t0 + 10s), 1u) << "the first one is logged at once";
  EXPECT_EQ(counts.Refused("10.0.0.1", t0 + 10100ms), std::nullopt);
  EXPECT_EQ(counts.Refused("10.0.0.1", t0 + 10200ms), std::nullopt);
  EXPECT_EQ(counts.Refused("10.0.0.2", t0 + 10300ms), 1u) << "each client on its own";
  EXPECT_TRUE(counts.Due(t0 + 10900ms).empty());
  using Due = std::vector<std::pair<std::string, std::size_t>>;
  EXPECT_EQ(counts.Due(t0 + 11s), (Due{{"10.0.0.1", 2}}));
  EXPECT_EQ(counts.Refused("10.0.0.1", t0 + 11500ms), std::nullopt);
  EXPECT_EQ(counts.Refused("10.0.0.1", t0 + 12s), 2u) << "a second after the last line";
  // Clients with nothing left to log are forgotten a second after their
  // last line.
  EXPECT_TRUE(counts.Due(t0 + 13s).empty());
  EXPECT_FALSE(counts.Remembers());
  EXPECT_EQ(counts.Refused("10.0.0.1", t0 + 13100ms), 1u);
}

TEST(RefusalCounts, AClientThatReconnectsInALoopGetsALineASecondAndEveryRefusalCounted) {
  using namespace std::chrono_literals;
  // 41,006 refusals in 42 seconds, with a look at the due lines every
  // second as the server takes one.
  RefusalCounts counts;
  RefusalCounts::Clock::time_point now{};
  const auto end = now + 42s;
  auto nextLook = now + 1s;
  std::size_t lines = 0;
  std::size_t logged = 0;
  for (int i = 0; i < 41006; ++i) {
    now += std::chrono::nanoseconds(42s) / 41006;
    if (const auto count = counts.Refused("10.0.0.1", now)) {
      ++lines;
      logged += *count;
    }
    if (now >= nextLook) {
      for (const auto& [client, count] : counts.Due(now)) {
        ++lines;
        logged += count;
      }
      nextLook += 1s;
    }
  }
  for (const auto& [client, count] : counts.Due(end + 1s)) {
    ++lines;
    logged += count;
  }
  EXPECT_EQ(logged, 41006u);
  EXPECT_LE(lines, 44u);
  EXPECT_GE(lines, 40u);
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
      {"\r\n\r\nGET /x HTTP/1.1\r\n", "GET", "/x", "HTTP/1.1"},
      {"\r\n", "", "", ""},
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
