// lorvane-web with every connection it may hold taken (a limit of 50 here,
// 10,000 by default): a new visitor takes the place of the connection idle
// longest, else of the slowest request head, so that a crowd that holds
// connections open never locks anyone out; and a client that keeps
// reconnecting past its own limit cannot flood the log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "web/HttpProbe.h"
#include "web/RunningSite.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLimit = 50;
// Long enough for a close that is on its way; the server's own deadlines
// are seconds longer.
constexpr auto kCloseArrives = 3s;
// How long a connection that is meant to stay open is watched.
constexpr auto kStaysOpen = 300ms;
constexpr std::string_view kHalfHead = "GET /half HTTP/1.1\r\nHost: x\r\nX-Slow: aaa";

// The crowd comes from five addresses, ten connections each.
std::string CrowdAddress(int member) { return "127.0.1." + std::to_string(member % 5 + 1); }

using Crowd = std::vector<std::unique_ptr<SlowClient>>;

// `count` connections that send `bytes` (perhaps none) and then nothing.
void Join(Crowd& crowd, int port, int count, std::string_view bytes) {
  for (int i = 0; i < count; ++i) {
    const std::string from = CrowdAddress(static_cast<int>(crowd.size()));
    crowd.push_back(std::make_unique<SlowClient>(port, from.c_str()));
    if (!bytes.empty()) {
      ASSERT_TRUE(crowd.back()->Send(bytes));
    }
  }
}

bool Logged(const std::string& log, const std::string& pattern) {
  return std::regex_search(log, std::regex(pattern));
}

class FullServer : public ::testing::Test {
 protected:
  RunningSite site_{{"--connections", std::to_string(kLimit)}};
};

TEST_F(FullServer, AFreshVisitorTakesThePlaceOfTheOldestSilentConnection) {
  Crowd silent;
  Join(silent, site_.Port(), kLimit, {});
  EXPECT_EQ(Get(site_.Port(), "/health").Status, 200);
  EXPECT_TRUE(silent[0]->ClosedWithin(kCloseArrives));
  EXPECT_FALSE(silent[1]->ClosedWithin(kStaysOpen));
  const std::string log = site_.Stop().out;
  EXPECT_TRUE(Logged(log, R"(127\.0\.1\.1 - - \[[^\]]+\] "- -" 408 -\n)")) << log;
}

TEST_F(FullServer, AFreshVisitorTakesThePlaceOfTheSlowestHead) {
  Crowd slow;
  Join(slow, site_.Port(), kLimit, kHalfHead);
  for (int visitor = 0; visitor < 3; ++visitor) {
    SCOPED_TRACE(visitor);
    EXPECT_EQ(Get(site_.Port(), "/health").Status, 200);
  }
  // The answered visitors are no longer waited for; the three slowest heads
  // gave way (or two and an answered visitor's lingering close).
  EXPECT_TRUE(slow[0]->ClosedWithin(kCloseArrives));
  EXPECT_FALSE(slow[kLimit - 1]->ClosedWithin(kStaysOpen));
  const std::string log = site_.Stop().out;
  EXPECT_TRUE(Logged(log, R"(127\.0\.1\.1 - - \[[^\]]+\] "GET /half HTTP/1\.1" 408 -\n)")) << log;
}

TEST_F(FullServer, AnIdleKeptConnectionGivesWayBeforeAnySlowHead) {
  Crowd slow;
  Join(slow, site_.Port(), kLimit / 2, kHalfHead);
  Crowd kept;
  Join(kept, site_.Port(), kLimit / 2, {});
  for (auto& client : kept) {
    ASSERT_TRUE(client->Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(client->ReadReply(5s).Status, 200);
  }
  // Kept connections idle five seconds before they close themselves.
  EXPECT_EQ(Get(site_.Port(), "/health").Status, 200);
  EXPECT_TRUE(kept[0]->ClosedWithin(kCloseArrives));
  EXPECT_FALSE(slow[0]->ClosedWithin(kStaysOpen));
}

TEST(RefusedConnections, AClientRefusedInALoopGetsALineASecondWithTheNumberRefused) {
  RunningSite site({"--per-client", "1"});
  SlowClient held(site.Port());
  constexpr int kAttempts = 200;
  const auto started = Clock::now();
  for (int i = 0; i < kAttempts; ++i) {
    SlowClient refused(site.Port());
    ASSERT_TRUE(refused.ClosedWithin(kCloseArrives)) << i;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started);
  const std::string log = site.Stop().out;
  const std::regex refusalLine(R"(127\.0\.0\.1 - - \[[^\]]+\] "- -" 429 - "([0-9]+) refused"\n)");
  int lines = 0;
  int refusals = 0;
  for (auto line = std::sregex_iterator(log.begin(), log.end(), refusalLine);
       line != std::sregex_iterator(); ++line) {
    ++lines;
    refusals += std::stoi((*line)[1]);
  }
  EXPECT_EQ(refusals, kAttempts) << log;
  // One at once, one a second after, and the rest when the server stops.
  EXPECT_LE(lines, seconds.count() + 3) << log;
}

}  // namespace
}  // namespace lorvane::webtest
