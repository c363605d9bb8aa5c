// What the server reads of a request before it answers: the rules of a
// request head, the target it names, the connections held and which one
// gives way to a new one, the Date of answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "web/ConnectionLimits.h"
#include "web/HttpDate.h"
#include "web/RequestHeadRules.h"

namespace lorvane::web {
namespace {

using Verdict = RequestHeadRules::Verdict;

struct HeadCase {
  const char* why;
  std::string head;
  Verdict verdict;
  int status;  // when refused
};

const HeadCase kHeadCases[] = {
    {"an ordinary request", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Complete, 0},
    {"HTTP/1.0 needs no Host", "GET / HTTP/1.0\r\n\r\n", Verdict::Complete, 0},
    {"names in any case", "GET / HTTP/1.1\r\nhOsT: x\r\ncontent-length: 0\r\n\r\n",
     Verdict::Complete, 0},
    {"a value with blanks and tabs", "GET / HTTP/1.1\r\nHost: x\r\nX-A: \t a b \t\r\n\r\n",
     Verdict::Complete, 0},
    {"a head not ended yet", "GET / HTTP/1.1\r\nHost: x\r\n", Verdict::NeedMore, 0},
    {"a request line not ended yet", "GET /lorvane/satview.php4?Sat=1,", Verdict::NeedMore, 0},
    {"two Content-Length",
     "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n",
     Verdict::Refused, 400},
    {"Content-Length and Transfer-Encoding",
     "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n",
     Verdict::Refused, 400},
    {"obs-fold", "GET / HTTP/1.1\r\nHost: x\r\nX-A: a\r\n b\r\n\r\n", Verdict::Refused, 400},
    {"obs-fold with a tab", "GET / HTTP/1.1\r\nHost: x\r\nX-A: a\r\n\tb\r\n\r\n", Verdict::Refused,
     400},
    {"a blank before the colon", "GET / HTTP/1.1\r\nHost: x\r\ntransfer-encoding : chunked\r\n\r\n",
     Verdict::Refused, 400},
    {"a tab before the colon", "GET / HTTP/1.1\r\nHost\t: x\r\n\r\n", Verdict::Refused, 400},
    {"no Host in HTTP/1.1", "GET / HTTP/1.1\r\nX-A: b\r\n\r\n", Verdict::Refused, 400},
    {"two Hosts", "GET / HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n", Verdict::Refused, 400},
    {"a line without a colon", "GET / HTTP/1.1\r\nHost: x\r\nno colon\r\n\r\n", Verdict::Refused,
     400},
    {"a line without a name", "GET / HTTP/1.1\r\nHost: x\r\n: x\r\n\r\n", Verdict::Refused, 400},
    {"a bare LF", "GET / HTTP/1.1\nHost: x\n\n", Verdict::Refused, 400},
    {"a bare LF ending the head", "GET / HTTP/1.1\r\nHost: x\r\n\n", Verdict::Refused, 400},
    {"a bare CR", "GET / HTTP/1.1\r\nHost: x\ry: z\r\n\r\n", Verdict::Refused, 400},
    {"an empty line first, skipped", "\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Complete,
     0},
    {"four empty lines first, skipped", "\r\n\r\n\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n",
     Verdict::Complete, 0},
    {"five empty lines first", "\r\n\r\n\r\n\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n",
     Verdict::Refused, 400},
    {"an empty line of a bare LF first", "\nGET / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused,
     400},
    {"an empty line of a bare CR first", "\rGET / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused,
     400},
    {"an absolute-form target", "GET http://127.0.0.1:8280/health HTTP/1.1\r\nHost: x\r\n\r\n",
     Verdict::Complete, 0},
    {"an HTTP/0.9 request, refused when its line ends", "GET /health\r\n", Verdict::Refused, 400},
    {"a request line without a target", "GET HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused,
     400},
    {"two blanks in the request line", "GET  / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused,
     400},
    {"a blank in the target", "GET /a b HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused, 400},
    {"a version that is none", "GET / HTTP/1\r\nHost: x\r\n\r\n", Verdict::Refused, 400},
    {"a version of another protocol", "GET / RTSP/1.0\r\n\r\n", Verdict::Refused, 400},
    {"a later version, read (and answered 400 for its number)", "GET / HTTP/2.0\r\n\r\n",
     Verdict::Complete, 0},
    {"a TLS hello, refused before any line ends", "\x16\x03\x01\x02\x00\x01\x00", Verdict::Refused,
     400},
    {"a blank first", " GET / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused, 400},
    {"a method too long to be one", std::string(33, 'G'), Verdict::Refused, 400},
    {"a request line of 16 KiB", "GET /" + std::string(kRequestHeadBytes, 'a'), Verdict::Refused,
     414},
    {"header lines of 16 KiB",
     "GET / HTTP/1.1\r\nHost: x\r\nX-A: " + std::string(kRequestHeadBytes, 'a') + "\r\n\r\n",
     Verdict::Refused, 431},
};

TEST(RequestHeadRules, RefusesEveryHeadThatTwoServersCouldReadApart) {
  for (const auto& c : kHeadCases) {
    SCOPED_TRACE(c.why);
    RequestHeadRules whole;
    EXPECT_EQ(whole.Read(c.head), c.verdict);
    if (c.verdict == Verdict::Refused) {
      EXPECT_EQ(whole.Status(), c.status);
    }
    if (c.verdict == Verdict::Complete) {
      EXPECT_EQ(whole.HeadLength(), c.head.size());
    }
    // The same bytes a few at a time come to the same verdict.
    RequestHeadRules trickled;
    Verdict verdict = Verdict::NeedMore;
    for (std::size_t size = 0; size <= c.head.size() && verdict == Verdict::NeedMore; size += 7)
      verdict = trickled.Read(std::string_view(c.head).substr(0, size));
    if (verdict == Verdict::NeedMore) verdict = trickled.Read(c.head);
    EXPECT_EQ(verdict, c.verdict);
  }
}

TEST(RequestHeadRules, TheRequestLineStartsAfterTheEmptyLinesSkipped) {
  const std::string head = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  for (const std::string before : {"", "\r\n", "\r\n\r\n\r\n"}) {
    SCOPED_TRACE(before.size());
    RequestHeadRules rules;
    // The empty lines arrive, then the first byte of the request line.
    EXPECT_EQ(rules.Read(before), Verdict::NeedMore);
    EXPECT_EQ(rules.Read(before + "G"), Verdict::NeedMore);
    ASSERT_EQ(rules.Read(before + head), Verdict::Complete);
    EXPECT_EQ(rules.RequestLineStart(), before.size());
    EXPECT_EQ(rules.HeadLength(), before.size() + head.size());
  }
}

TEST(OriginFormTarget, ServesAbsoluteFormTargetsOfTheSiteItselfOnly) {
  const std::vector<std::string> own{"localhost", "127.0.0.1", "::1", "gps.example.org"};
  struct Case {
    const char* target;
    std::optional<std::string> originForm;
  };
  const Case cases[] = {
      {"/health", "/health"},
      {"/lorvane/satview.php4?Sat=1,5,45,120,38,0,", "/lorvane/satview.php4?Sat=1,5,45,120,38,0,"},
      {"*", "*"},  // no URI at all: the site refuses it
      {"http://127.0.0.1:8280/health", "/health"},
      {"HTTP://LOCALHOST/lorvane/?x=1", "/lorvane/?x=1"},
      {"https://gps.example.org/osm/x.php4?BBOX=1,2,3,4", "/osm/x.php4?BBOX=1,2,3,4"},
      {"http://GPS.Example.ORG:80/", "/"},
      {"http://[::1]:8280/health", "/health"},
      {"http://localhost", "/"},
      {"http://localhost:8280?Sat=1", "/?Sat=1"},
      {"http://localhost:/health", "/health"},
      {"http://example.com/health", std::nullopt},
      {"http://localhost.example.com/health", std::nullopt},
      {"http://127.0.0.2/health", std::nullopt},
      {"http://user@localhost/health", std::nullopt},
      {"http://localhost@example.com/health", std::nullopt},
      {"http://localhost:80x/health", std::nullopt},
      {"http://[::1/health", std::nullopt},
      {"http:/localhost/health", std::nullopt},
      {"http:///health", std::nullopt},
      {"ftp://localhost/health", std::nullopt},
      {"mailto:localhost", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(OriginFormTarget(c.target, own), c.originForm);
  }
}

TEST(RequestHeadRules, EndsTheHeadAtItsEmptyLineAndHoldsTheLimitForTheWholeHead) {
  const std::string head = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  RequestHeadRules rules;
  ASSERT_EQ(rules.Read(head + "GET /b HTTP/1.1\r\n"), Verdict::Complete);
  EXPECT_EQ(rules.HeadLength(), head.size()) << "the next request is not part of this one";

  // A head that ends exactly at the limit is read; one byte more is not.
  const std::string start = "GET / HTTP/1.1\r\nHost: x\r\nX-Pad: ";
  const std::string fits =
      start + std::string(kRequestHeadBytes - start.size() - 4, 'p') + "\r\n\r\n";
  ASSERT_EQ(fits.size(), kRequestHeadBytes);
  EXPECT_EQ(RequestHeadRules().Read(fits), Verdict::Complete);
  const std::string over =
      start + std::string(kRequestHeadBytes - start.size() - 3, 'p') + "\r\n\r\n";
  RequestHeadRules tooLong;
  EXPECT_EQ(tooLong.Read(over), Verdict::Refused);
  EXPECT_EQ(tooLong.Status(), 431);
}

TEST(ConnectionLimits, HoldsEachClientToItsLimitAndCountsUntilRelease) {
  ConnectionLimits limits(2, 10);
  using Verdict = ConnectionLimits::Verdict;
  const auto first = limits.Admit("10.0.0.1");
  const auto second = limits.Admit("10.0.0.1");
  ASSERT_EQ(first.verdict, Verdict::Admitted);
  ASSERT_EQ(second.verdict, Verdict::Admitted);
  EXPECT_NE(first.connection, second.connection);
  EXPECT_EQ(limits.Admit("10.0.0.1").verdict, Verdict::TooManyFromClient);
  EXPECT_EQ(limits.Admit("::1").verdict, Verdict::Admitted);
  EXPECT_EQ(limits.Open(), 3u);
  limits.Release(first.connection);
  limits.Release(first.connection);  // released already: nothing changes
  limits.Release(12345);             // never admitted: nothing changes
  EXPECT_EQ(limits.Open(), 2u);
  EXPECT_EQ(limits.Admit("10.0.0.1").verdict, Verdict::Admitted);
  EXPECT_EQ(limits.Admit("10.0.0.1").verdict, Verdict::TooManyFromClient);
}

// Three connections in all. Each case sets what the three do, in the order
// given, and names the one that gives way to a fourth (or none).
enum class Doing { WaitsForHead, ReadsHead, Idles, Answers };

struct RoomCase {
  const char* why;
  std::vector<std::pair<int, Doing>> steps;  // connection 0, 1 or 2 does ...
  std::optional<int> replaced;
};

const RoomCase kRoomCases[] = {
    {"silent ones: the first admitted", {}, 0},
    {"idle before any head, however old the head",
     {{0, Doing::ReadsHead}, {1, Doing::Answers}, {1, Doing::Idles}},
     1},
    {"the one idle longest", {{2, Doing::Idles}, {0, Doing::Idles}, {1, Doing::Answers}}, 2},
    {"a kept connection's new head is younger than a silent one's",
     {{0, Doing::Answers}, {0, Doing::ReadsHead}, {2, Doing::Answers}},
     1},
    {"answering ones never", {{0, Doing::Answers}, {1, Doing::Answers}, {2, Doing::Answers}}, {}},
    {"an idle one that answers again is safe",
     {{0, Doing::Idles}, {1, Doing::Answers}, {2, Doing::Answers}, {0, Doing::Answers}},
     {}},
};

TEST(ConnectionLimits, ANewConnectionTakesThePlaceOfTheIdleLongestThenOfTheSlowestHead) {
  using Verdict = ConnectionLimits::Verdict;
  for (const auto& c : kRoomCases) {
    SCOPED_TRACE(c.why);
    ConnectionLimits limits(64, 3);
    std::vector<ConnectionLimits::Connection> held;
    for (int i = 0; i < 3; ++i) held.push_back(limits.Admit("10.0.0." + std::to_string(i)).connection);
    for (const auto& [who, doing] : c.steps) {
      switch (doing) {
        case Doing::WaitsForHead:
          break;
        case Doing::ReadsHead:
          limits.ReadsHead(held[who]);
          break;
        case Doing::Idles:
          limits.Idles(held[who]);
          break;
        case Doing::Answers:
          limits.Answers(held[who]);
          break;
      }
    }
    const auto fourth = limits.Admit("10.0.0.9");
    if (!c.replaced) {
      EXPECT_EQ(fourth.verdict, Verdict::TooManyInAll);
      EXPECT_EQ(limits.Open(), 3u) << "a connection refused is not counted";
      continue;
    }
    ASSERT_EQ(fourth.verdict, Verdict::Admitted);
    EXPECT_EQ(fourth.replaced, held[*c.replaced]);
    // The replaced one counts until it has closed.
    EXPECT_EQ(limits.Open(), 4u);
    limits.Release(held[*c.replaced]);
    EXPECT_EQ(limits.Open(), 3u);
  }
}

TEST(ConnectionLimits, AReplacedConnectionIsReplacedOnceAndItsClientsLimitHolds) {
  using Verdict = ConnectionLimits::Verdict;
  ConnectionLimits limits(2, 2);
  const auto a = limits.Admit("10.0.0.1");
  const auto b = limits.Admit("10.0.0.2");
  const auto c = limits.Admit("10.0.0.3");
  ASSERT_EQ(c.replaced, a.connection);
  // What the replaced connection still does (it has not seen its close
  // yet) does not put it back in line.
  limits.Idles(a.connection);
  const auto d = limits.Admit("10.0.0.3");
  ASSERT_EQ(d.verdict, Verdict::Admitted);
  EXPECT_EQ(d.replaced, b.connection);
  // A client at its own limit is refused, though room could be made.
  EXPECT_EQ(limits.Admit("10.0.0.3").verdict, Verdict::TooManyFromClient);
  EXPECT_EQ(limits.Open(), 4u);
}

TEST(ConnectionLimits, WaitWhileManyReplacedConnectionsAreOnTheirWayOut) {
  ConnectionLimits limits(64, 1);
  std::vector<ConnectionLimits::Connection> replaced;
  while (limits.MayAdmit()) {
    const auto admission = limits.Admit("10.0.0.1");
    ASSERT_TRUE(admission.replaced || replaced.empty());
    if (admission.replaced) replaced.push_back(*admission.replaced);
    ASSERT_LT(replaced.size(), 100u);
  }
  EXPECT_GE(replaced.size(), 8u);
  limits.Release(replaced.front());
  EXPECT_TRUE(limits.MayAdmit());
}

TEST(ConnectionLimits, LeaveDescriptorsForTheServerItself) {
  EXPECT_EQ(ConnectionsInAllUnder(1024), 1024u - 64u);
  EXPECT_EQ(ConnectionsInAllUnder(1u << 20), kConnectionsInAll);
  EXPECT_EQ(ConnectionsInAllUnder(10), 1u);
  EXPECT_EQ(ConnectionsInAllUnder(1u << 20, 50), 50u);
  EXPECT_EQ(ConnectionsInAllUnder(1024, 5000), 1024u - 64u);
}

TEST(HttpDate, WritesTheFixedDateFormInUtc) {
  EXPECT_EQ(HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(HttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
  EXPECT_EQ(HttpDate(1798761599), "Thu, 31 Dec 2026 23:59:59 GMT");
}

}  // namespace
}  // namespace lorvane::web
