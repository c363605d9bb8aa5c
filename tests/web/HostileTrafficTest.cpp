// Requests that no viewer sends: each ends in a 4xx answer or a closed
// connection, and the server answers the next ordinary request. Every test
// talks to a server of its own on the loopback, with a bounded number of
// requests and seconds.
#include <gtest/gtest.h>

#include <libxml/xmlstring.h>

#include <chrono>
#include <thread>

#include "web/HttpProbe.h"
#include "web/RunningSite.h"

namespace lorvane::webtest {
namespace {

using namespace std::chrono_literals;

class HostileTraffic : public ::testing::Test {
 protected:
  // A 4xx answer, or no answer at all because the server closed.
  static void ExpectRefused(const HttpReply& reply) {
    EXPECT_TRUE(reply.Status == 0 || (reply.Status >= 400 && reply.Status < 500)) << reply.Status;
    EXPECT_EQ(reply.Body.find("root:"), std::string::npos);
  }

  void ExpectStillServing() {
    const HttpReply health = Get(site_.Port(), "/health");
    EXPECT_EQ(health.Status, 200);
    EXPECT_EQ(health.Body, "ok\n");
  }

  RunningSite site_{{"--quiet"}};
};

std::string RequestLine(std::string_view target) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

TEST_F(HostileTraffic, TraversalFormsReachNothingOutsideTheSite) {
  for (const char* target :
       {"/lorvane/../../../../etc/passwd", "/lorvane/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
        "/lorvane/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", "/lorvane/..%2f..%2fetc%2fpasswd",
        "/lorvane/..\\..\\etc\\passwd", "/lorvane/%5c..%5c..%5cetc%5cpasswd",
        "/lorvane//etc/passwd", "/lorvane/%2Fetc%2Fpasswd", "//etc/passwd", "/../etc/passwd",
        "/lorvane/gpsposicon_rect.png%00/../../etc/passwd", "http://127.0.0.1/../etc/passwd",
        "/lorvane/%252e%252e/etc/passwd"}) {
    SCOPED_TRACE(target);
    ExpectRefused(Exchange(site_.Port(), RequestLine(target)));
  }
  ExpectStillServing();
}

TEST_F(HostileTraffic, AQueryOfAMegabyteIsRefused) {
  ExpectRefused(Exchange(site_.Port(),
                         RequestLine("/lorvane/satview.php4?time=" + std::string(1 << 20, 'a'))));
  ExpectStillServing();
}

TEST_F(HostileTraffic, TenThousandSatellitesAreRefusedOrCut) {
  std::string list;
  for (int i = 0; i < 10000; ++i) list += "1," + std::to_string(i % 400 + 1) + ",45,120,38,";
  for (const char* address : {"/lorvane/satviewimage.php4?Sat=", "/lorvane/satview.php4?Sat="}) {
    SCOPED_TRACE(address);
    ExpectRefused(Exchange(site_.Port(), RequestLine(address + list)));
  }
  // As many as fit into a request line: read up to the limit, and answered.
  std::string fitting;
  for (int i = 0; i < 300; ++i) fitting += "1," + std::to_string(i % 30 + 1) + ",45,120,38,";
  const HttpReply page = Get(site_.Port(), "/lorvane/satview.php4?Sat=" + fitting);
  EXPECT_EQ(page.Status, 200);
  std::size_t rows = 0;
  for (std::size_t at = page.Body.find("<tr class=\"satellite\">"); at != std::string::npos;
       at = page.Body.find("<tr class=\"satellite\">", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 64u);
  ExpectStillServing();
}

TEST_F(HostileTraffic, BadUtf8ComesBackAsValidUtf8) {
  const std::string raw =
      "/lorvane/satview.php4?time=\xff\xfe\xc0\xaf&HDOP=%FF%C3%28&Height=%ED%A0%80";
  const HttpReply reply = Exchange(site_.Port(), RequestLine(raw));
  if (reply.Status == 200) {
    EXPECT_GE(xmlCheckUTF8(reinterpret_cast<const xmlChar*>(reply.Body.c_str())), 1)
        << "the page is not UTF-8";
  } else {
    ExpectRefused(reply);
  }
  const HttpReply encoded =
      Get(site_.Port(), "/lorvane/satview.php4?time=%FF%FE%C0%AF&HDOP=%FF%C3%28");
  ASSERT_EQ(encoded.Status, 200);
  EXPECT_GE(xmlCheckUTF8(reinterpret_cast<const xmlChar*>(encoded.Body.c_str())), 1);
  ExpectStillServing();
}

TEST_F(HostileTraffic, AHeaderFloodIsRefused) {
  std::string request = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (int i = 0; i < 10000; ++i)
    request += "X-Flood-" + std::to_string(i) + ": aaaaaaaaaaaaaaaaaaaaaaaa\r\n";
  request += "\r\n";
  ExpectRefused(Exchange(site_.Port(), request));
  // One header line longer than the whole budget.
  ExpectRefused(Exchange(
      site_.Port(), "GET /health HTTP/1.1\r\nX-Long: " + std::string(100000, 'b') + "\r\n\r\n"));
  ExpectStillServing();
}

TEST_F(HostileTraffic, AClientThatSendsOneByteASecondIsCutOff) {
  SlowClient slow(site_.Port());
  const std::string request =
      "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaa";
  bool closed = false;
  // The server allows ten seconds for a whole request; this one would take
  // over sixty. Fifteen seconds at the most.
  for (std::size_t i = 0; i < request.size() && i < 15 && !closed; ++i) {
    closed = !slow.SendByte(request[i]) || slow.ClosedWithin(1s);
  }
  EXPECT_TRUE(closed || slow.ClosedWithin(1s)) << "the slow client still holds its connection";
  ExpectStillServing();
}

TEST_F(HostileTraffic, SlowClientsDoNotKeepOthersWaiting) {
  std::vector<std::unique_ptr<SlowClient>> slow;
  for (int i = 0; i < 20; ++i) {
    slow.push_back(std::make_unique<SlowClient>(site_.Port()));
    slow.back()->SendByte('G');
  }
  const auto start = std::chrono::steady_clock::now();
  ExpectStillServing();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(HostileTraffic, OtherMethodsAndBodiesAreRefusedAndEndTheConnection) {
  struct Case {
    const char* request;
    int status;
  };
  const Case cases[] = {
      {"POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 405},
      {"DELETE /lorvane/README.md HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n", 400},
      {"GET /health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
       "chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       400},
      {"BREW /health HTTP/1.1\r\nHost: x\r\n\r\n", 400},
      {"GET /health HTTP/9.9\r\n\r\n", 400},
      {"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 0},  // a TLS hello to a plain server
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const HttpReply reply = Exchange(site_.Port(), c.request, 12s);
    if (c.status == 0) {
      ExpectRefused(reply);
    } else {
      EXPECT_EQ(reply.Status, c.status);
    }
  }
  ExpectStillServing();
}

}  // namespace
}  // namespace lorvane::webtest
