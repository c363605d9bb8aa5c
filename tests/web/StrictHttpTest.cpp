// lorvane-web reads HTTP strictly: a request head that two servers could
// read apart is refused and ends its connection, a range is never answered
// in part, and every answer carries its date.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "web/HttpProbe.h"
#include "web/RunningSite.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPicture = "/lorvane/satviewimage.php4?Sat=1,5,45,120,38,0,12,10,300,0,";
// Sent after each lenient head: a server that reads the head leniently may
// take it for a request of its own (smuggled behind a front end).
constexpr std::string_view kSmuggled = "GET /lorvane/ HTTP/1.1\r\nHost: x\r\n\r\n";

struct LenientCase {
  const char* why;
  const char* head;
};

const LenientCase kLenientHeads[] = {
    {"two Content-Length",
     "GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 35\r\n\r\n"},
    {"Content-Length and Transfer-Encoding",
     "GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n"},
    {"obs-fold", "GET /health HTTP/1.1\r\nHost: x\r\nX-Folded: a\r\n b\r\n\r\n"},
    {"a blank before the colon",
     "GET /health HTTP/1.1\r\nHost: x\r\ntransfer-encoding : chunked\r\n\r\n"},
    {"no Host in HTTP/1.1", "GET /health HTTP/1.1\r\nX-A: b\r\n\r\n"},
    {"two Hosts", "GET /health HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n"},
    {"bare line feeds", "GET /health HTTP/1.1\nHost: x\n\n"},
};

TEST(StrictHttp, EachLenientHeadGets400AndEndsItsConnection) {
  RunningSite site({"--quiet"});
  for (const auto& c : kLenientHeads) {
    SCOPED_TRACE(c.why);
    SlowClient client(site.Port());
    ASSERT_TRUE(client.Send(std::string(c.head) + std::string(kSmuggled)));
    const HttpReply reply = client.ReadReply(5s);
    EXPECT_EQ(reply.Status, 400);
    EXPECT_EQ(reply.Header("connection"), "close");
    EXPECT_EQ(client.ReadReply(3s).Status, 0) << "the bytes after the head were answered";
    EXPECT_TRUE(client.ClosedWithin(3s));
    // The next connection is served.
    EXPECT_EQ(Get(site.Port(), "/health").Status, 200);
  }
}

TEST(StrictHttp, EveryRequestFormOfHttpOneIsReadAndNoProxyRequestServed) {
  RunningSite site({"--quiet"});
  const std::string own = "127.0.0.1:" + std::to_string(site.Port());
  struct FormCase {
    const char* why;
    std::string request;
    int status;
  };
  const FormCase cases[] = {
      {"absolute form, the address connected to",
       "GET http://" + own + "/health HTTP/1.1\r\nHost: " + own + "\r\n\r\n", 200},
      {"absolute form, this machine's name and another port",
       "GET HTTP://LocalHost:1/health HTTP/1.1\r\nHost: localhost:1\r\n\r\n", 200},
      {"absolute form in HTTP/1.0, without a Host line",
       "GET http://127.0.0.1:8280/health HTTP/1.0\r\n\r\n", 200},
      {"absolute form, another host", "GET http://example.com/health HTTP/1.1\r\nHost: " + own +
       "\r\n\r\n", 400},
      {"absolute form, another scheme", "GET ftp://" + own + "/health HTTP/1.1\r\nHost: " + own +
       "\r\n\r\n", 400},
      {"empty lines before the request line",
       "\r\n\r\nGET /health HTTP/1.1\r\nHost: " + own + "\r\n\r\n", 200},
      {"too many empty lines before it", "\r\n\r\n\r\n\r\n\r\nGET /health HTTP/1.0\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SlowClient client(site.Port());
    ASSERT_TRUE(client.Send(c.request));
    const HttpReply reply = client.ReadReply(5s);
    EXPECT_EQ(reply.Status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(reply.Body, "ok\n");
    } else {
      EXPECT_TRUE(client.ClosedWithin(3s));
    }
  }
}

TEST(StrictHttp, AnHttpZeroPointNineRequestIsRefusedAtOnce) {
  RunningSite site({"--quiet"});
  SlowClient client(site.Port());
  ASSERT_TRUE(client.Send("GET /health\r\n"));
  // Well before the ten seconds that a request head may take.
  EXPECT_EQ(client.ReadReply(3s).Status, 400);
  EXPECT_TRUE(client.ClosedWithin(3s));
}

TEST(StrictHttp, ARangeIsAnsweredWithTheWholeBody) {
  RunningSite site({"--quiet"});
  const HttpReply whole = Get(site.Port(), kPicture);
  ASSERT_EQ(whole.Status, 200);
  ASSERT_GT(whole.Body.size(), 1000u);
  for (const char* range :
       {"bytes=0-99", "bytes=-10", "bytes=100-", "bytes=0-0,10-20", "bytes=999999-", "lines=1-2"}) {
    SCOPED_TRACE(range);
    const HttpReply reply = Get(site.Port(), kPicture, "Range: " + std::string(range) + "\r\n");
    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.Body, whole.Body);
    EXPECT_EQ(reply.Header("etag"), whole.Header("etag"));
    EXPECT_EQ(reply.Header("content-range"), "");
    EXPECT_EQ(reply.Header("accept-ranges"), "");
  }
}

TEST(StrictHttp, EveryAnswerCarriesItsDate) {
  RunningSite site({"--quiet"});
  const std::regex date(
      R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT)");
  const std::string tag = Get(site.Port(), kPicture).Header("etag");
  const std::string requests[] = {
      "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
      "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
      "HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
      "GET " + std::string(kPicture) + " HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + tag +
          "\r\nConnection: close\r\n\r\n",
      "POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
      "GET /health HTTP/1.1\r\n\r\n",
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request);
    const HttpReply reply = Exchange(site.Port(), request);
    EXPECT_NE(reply.Status, 0);
    EXPECT_TRUE(std::regex_match(reply.Header("date"), date)) << reply.Header("date");
  }
}

TEST(StrictHttp, PipelinedRequestsAreAnsweredInTurnOnAKeptConnection) {
  RunningSite site({"--quiet"});
  SlowClient client(site.Port());
  ASSERT_TRUE(
      client.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"
                  "HEAD " +
                  std::string(kPicture) +
                  " HTTP/1.1\r\nHost: x\r\n\r\n"
                  "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n"));
  const HttpReply health = client.ReadReply(5s);
  EXPECT_EQ(health.Status, 200);
  EXPECT_EQ(health.Body, "ok\n");
  const HttpReply head = client.ReadReply(5s, true);
  EXPECT_EQ(head.Status, 200);
  EXPECT_EQ(head.Header("content-type"), "image/png");
  EXPECT_EQ(client.ReadReply(5s).Status, 404);
  // Still open; a request that asks for the end gets it.
  ASSERT_TRUE(client.Send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  EXPECT_EQ(client.ReadReply(5s).Status, 200);
  EXPECT_TRUE(client.ClosedWithin(3s));
  // HTTP/1.0 closes after its answer unless it asks to keep the connection,
  // and then hears that it is kept.
  SlowClient old(site.Port());
  ASSERT_TRUE(old.Send("GET /health HTTP/1.0\r\n\r\n"));
  EXPECT_EQ(old.ReadReply(5s).Status, 200);
  EXPECT_TRUE(old.ClosedWithin(3s));
  SlowClient kept(site.Port());
  ASSERT_TRUE(kept.Send("GET /health HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"));
  const HttpReply first = kept.ReadReply(5s);
  EXPECT_EQ(first.Status, 200);
  EXPECT_EQ(first.Header("connection"), "keep-alive");
  ASSERT_TRUE(kept.Send("GET /health HTTP/1.0\r\n\r\n"));
  EXPECT_EQ(kept.ReadReply(5s).Status, 200);
}

TEST(StrictHttp, TheWholeRequestHeadMayHoldSixteenKibibytes) {
  RunningSite site({"--quiet"});
  const std::string start = "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Pad: ";
  const std::size_t limit = 16 * 1024;
  const std::string fits = start + std::string(limit - start.size() - 4, 'p') + "\r\n\r\n";
  EXPECT_EQ(Exchange(site.Port(), fits).Status, 200);
  const std::string over = start + std::string(limit - start.size() - 3, 'p') + "\r\n\r\n";
  EXPECT_EQ(Exchange(site.Port(), over).Status, 431);
  // A request line of 15 KiB is read whole.
  const std::string target = "/nothing?" + std::string(15 * 1024, 'q');
  EXPECT_EQ(Get(site.Port(), target).Status, 404);
  EXPECT_EQ(Get(site.Port(), "/nothing?" + std::string(limit, 'q')).Status, 414);
}

}  // namespace
}  // namespace lorvane::webtest
