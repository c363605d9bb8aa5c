#include <gtest/gtest.h>

#include <string>

#include "nmea/NmeaLogConversion.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

struct GoldenCase {
  std::string_view log;
  std::int32_t positions;
  bool timeStamps = false;
  std::string_view expected = {};  // the log's name and ".kml.expected" when empty
};

// Whole documents of small hand-made logs, compared byte for byte with
// documents written out by hand, one element per line: an ordinary drive with waypoints and a
// no-fix second, and a hostile log of damaged, foreign and junk sentences;
// and the drive with time stamps, in the form of KML 2.2 with its view over
// the whole drive and its track with time.
TEST(GoldenDocument, MatchesTheHandWrittenDocument) {
  const GoldenCase cases[] = {
      {"realistic.nmea", 3},
      {"hostile.nmea", 3},
      {"realistic.nmea", 3, true, "realistic.nmea.time-stamps.kml.expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeStamps ? std::string(c.log) + " with time stamps" : std::string(c.log));
    support::ScopedTempFolder folder;
    const std::string logPath =
        folder.WriteFile(c.log, support::ReadFileBytes(support::TestDataPath(c.log)));
    options::ConversionOptions options;
    options.TimeStamps = c.timeStamps;
    EXPECT_EQ(ConvertNmeaLog(logPath, options).Count, c.positions);
    const std::string document = support::ReadFileBytes(logPath + ".kml");
    const std::string expected =
        c.expected.empty() ? std::string(c.log) + ".kml.expected" : std::string(c.expected);
    EXPECT_TRUE(support::SameDocument(document, support::ExpectedDocument(expected)));
    EXPECT_EQ(support::XmlProblem(document), "");
    EXPECT_EQ(document.find_first_of("\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace lorvane::nmea
