// What the server reads of a request before it answers: the rules of a
// request head, the connections one client may hold, the Date of answers.
#include <gtest/gtest.h>

#include <string>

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
    {"an empty line first", "\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Refused, 400},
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

TEST(ConnectionLimits, HoldsEachClientAndAllToTheirLimits) {
  ConnectionLimits limits(2, 3);
  using Admission = ConnectionLimits::Admission;
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::Admitted);
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::Admitted);
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::TooManyFromClient);
  EXPECT_EQ(limits.Admit("::1"), Admission::Admitted);
  EXPECT_EQ(limits.Admit("10.0.0.2"), Admission::TooManyInAll);
  EXPECT_EQ(limits.Open(), 3u);
  limits.Release("10.0.0.1");
  EXPECT_EQ(limits.Admit("10.0.0.2"), Admission::Admitted);
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::TooManyInAll);
  limits.Release("10.0.0.2");
  limits.Release("10.0.0.3");  // never admitted: nothing changes
  EXPECT_EQ(limits.Open(), 2u);
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::Admitted);
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::TooManyInAll);
  limits.Release("::1");
  EXPECT_EQ(limits.Admit("10.0.0.1"), Admission::TooManyFromClient);
}

TEST(ConnectionLimits, LeaveDescriptorsForTheServerItself) {
  EXPECT_EQ(ConnectionsInAllUnder(1024), 1024u - 64u);
  EXPECT_EQ(ConnectionsInAllUnder(1u << 20), kConnectionsInAll);
  EXPECT_EQ(ConnectionsInAllUnder(10), 1u);
}

TEST(HttpDate, WritesTheFixedDateFormInUtc) {
  EXPECT_EQ(HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(HttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
  EXPECT_EQ(HttpDate(1798761599), "Thu, 31 Dec 2026 23:59:59 GMT");
}

}  // namespace
}  // namespace lorvane::web
