// lorvane-web under crowds of clients that hold connections: slow ones that
// send a byte of a request every two seconds, silent ones, and ordinary
// keep-alive clients. A fresh client is still answered at once, and a stop
// does not wait for the crowd. Long tests (about a minute in all), labelled
// apart so that the edit loop leaves them out.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/FileLimit.h"
#include "web/ClientCrowd.h"
#include "web/RunningSite.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SlowClients : public ::testing::Test {
 protected:
  void SetUp() override {
    // The crowd's descriptors; the server raises its own limit itself.
    if (platform::RaiseOpenFileLimit() < 1200)
      GTEST_SKIP() << "the open-file limit is below 1,200 descriptors";
  }

  // A fresh client asks for /health and a sky plot (of a list never asked
  // before, so that it is drawn) once a second for 20 seconds: every
  // request must be answered, none kept waiting behind the crowd. A server
  // that served the crowd first would keep them for seconds; the latency
  // figures themselves are the benchmark's (bench/web), not this test's,
  // since sanitizer builds and a busy machine stretch them.
  static void ExpectFreshRequestsAnsweredAtOnce(int port) {
    const FreshAnswers answers = AskOnceASecond(
        port, {"/health", "/lorvane/satviewimage.php4?Sat=1,5,45,{n},38,0,12,10,300,0,"}, 20);
    std::cout << "fresh requests: " << answers.Summary() << '\n';
    EXPECT_EQ(answers.Failed, 0);
    EXPECT_LT(answers.Rank(1.0), 1000.0) << answers.Summary();
  }

  // All the crowd comes from 127.0.0.1.
  RunningSite site_{{"--quiet", "--per-client", "1000"}};
};

TEST_F(SlowClients, FreshRequestsAreAnsweredWhileSlowAndSilentClientsHoldConnections) {
  const ClientCrowd crowd(site_.Port(), {400, 400, 0});
  ASSERT_GE(crowd.Connected(), 800);
  ExpectFreshRequestsAnsweredAtOnce(site_.Port());
  // The server closed the crowd at the deadline of its request heads, and
  // the crowd came back.
  EXPECT_GE(crowd.Reopened(), 700);
}

TEST_F(SlowClients, FreshRequestsAreAnsweredBesideAHundredKeptConnections) {
  const ClientCrowd crowd(site_.Port(), {0, 0, 100});
  ExpectFreshRequestsAnsweredAtOnce(site_.Port());
  // A GET every four seconds from each: about 500 in 20 seconds, on the
  // same connections.
  EXPECT_GE(crowd.Answered(), 450);
  EXPECT_LE(crowd.Reopened(), 10);
}

TEST_F(SlowClients, SigtermWithFourHundredSlowClientsEndsTheServerWithinTwoSeconds) {
  const ClientCrowd crowd(site_.Port(), {400, 0, 0});
  ASSERT_GE(crowd.Connected(), 400);
  std::this_thread::sleep_for(3s);  // each has sent a byte or two
  const auto asked = Clock::now();
  const support::ChildResult ended = site_.Stop();
  const auto took = Clock::now() - asked;
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_LT(took, 2s);
}

}  // namespace
}  // namespace lorvane::webtest
