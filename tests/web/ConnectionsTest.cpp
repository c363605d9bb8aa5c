// How lorvane-web holds connections: the time a request head and an idle
// kept connection may take, the connections one client may hold, a stop
// that does not wait for idle clients, and a log line for every connection
// however it ended.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <regex>
#include <thread>

#include "support/ChildProgram.h"
#include "web/HttpProbe.h"
#include "web/RunningSite.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Logged(const std::string& log, const std::string& pattern) {
  return std::regex_search(log, std::regex(pattern));
}

constexpr const char* kWhen = R"( - - \[[^\]]+\] )";

TEST(Connections, EveryConnectionIsLoggedWithItsClientHoweverItEnds) {
  RunningSite site({"--per-client", "2"});
  SlowClient silent(site.Port());
  SlowClient half(site.Port());
  ASSERT_TRUE(half.Send("GET /half HTTP/1.1\r\nHo"));
  // A third connection from the same address is closed at once; one from
  // another address is served.
  SlowClient third(site.Port());
  EXPECT_TRUE(third.ClosedWithin(2s));
  SlowClient other(site.Port(), "127.0.0.2");
  ASSERT_TRUE(other.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(other.ReadReply(5s).Status, 200);
  // The two that never sent a whole request head are closed at its
  // deadline (ten seconds).
  EXPECT_TRUE(silent.ClosedWithin(15s));
  EXPECT_TRUE(half.ClosedWithin(5s));
  const std::string log = site.Stop().out;
  EXPECT_TRUE(Logged(log, std::string("127\\.0\\.0\\.1") + kWhen + "\"- -\" 429 - \"1 refused\"\n"))
      << log;
  EXPECT_TRUE(
      Logged(log, std::string("127\\.0\\.0\\.2") + kWhen + "\"GET /health HTTP/1\\.1\" 200 3\n"))
      << log;
  EXPECT_TRUE(Logged(log, std::string("127\\.0\\.0\\.1") + kWhen + "\"- -\" 408 -\n")) << log;
  EXPECT_TRUE(
      Logged(log, std::string("127\\.0\\.0\\.1") + kWhen + "\"GET /half HTTP/1\\.1\" 408 -\n"))
      << log;
}

TEST(Connections, AKeptConnectionIdlesFiveSecondsAtMost) {
  RunningSite site({"--quiet"});
  SlowClient client(site.Port());
  const std::string request = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_TRUE(client.Send(request));
  ASSERT_EQ(client.ReadReply(5s).Status, 200);
  // Three seconds of quiet keep it open ...
  EXPECT_FALSE(client.ClosedWithin(3s));
  ASSERT_TRUE(client.Send(request));
  ASSERT_EQ(client.ReadReply(5s).Status, 200);
  // ... but not for long after the idle time.
  const auto answered = Clock::now();
  EXPECT_TRUE(client.ClosedWithin(8s));
  EXPECT_GE(Clock::now() - answered, 4s);
}

TEST(Connections, AStopDropsIdleAndHalfReadConnectionsAtOnce) {
  support::ChildProgram server(LORVANE_WEB_PROGRAM, {"--listen", "127.0.0.1:0"});
  const std::regex serving("serving http://127\\.0\\.0\\.1:([0-9]+)/");
  std::smatch found;
  std::string said;
  for (int tries = 0; tries < 1000 && !std::regex_search(said, found, serving); ++tries) {
    std::this_thread::sleep_for(10ms);
    said = server.ErrorOutputSoFar();
  }
  ASSERT_FALSE(found.empty()) << said;
  const int port = std::stoi(found[1]);
  SlowClient kept(port);
  ASSERT_TRUE(kept.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_EQ(kept.ReadReply(5s).Status, 200);
  SlowClient half(port);
  ASSERT_TRUE(half.Send("GET /lorvane/ HTTP/1.1\r\n"));
  SlowClient silent(port);
  std::this_thread::sleep_for(200ms);  // all three taken by the server

  const auto asked = Clock::now();
  ::kill(server.Pid(), SIGTERM);
  const support::ChildResult ended = server.Wait();
  EXPECT_LT(Clock::now() - asked, 1s);
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_TRUE(kept.ClosedWithin(1s));
  EXPECT_TRUE(half.ClosedWithin(1s));
  EXPECT_TRUE(silent.ClosedWithin(1s));
  EXPECT_TRUE(Logged(ended.out, "\"GET /lorvane/ HTTP/1\\.1\" 503 -\n")) << ended.out;
  EXPECT_TRUE(Logged(ended.out, "\"- -\" 503 -\n")) << ended.out;
}

}  // namespace
}  // namespace lorvane::webtest
